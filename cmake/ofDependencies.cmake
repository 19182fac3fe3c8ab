# of_dependency(): one library the runtime links against, declared once. Each call finds the
# library for the build and records what the installed package needs to find it again:
#
#   of_dependency(NAME [COMPONENTS component...] [PKG_CHECK module]
#                 [REQUIRES pc-module...] [LIBS flag...]
#                 [PUBLIC target...] [PRIVATE target...])
#
#   NAME        the find_package name (find_package(NAME REQUIRED [COMPONENTS ...])), or with
#               PKG_CHECK the prefix of pkg_check_modules(NAME REQUIRED IMPORTED_TARGET module),
#               whose target is PkgConfig::NAME
#   REQUIRES    the pkg-config modules that stand for it in ofruntime.pc's Requires (with
#               PKG_CHECK, its module unless given)
#   LIBS        link flags for ofruntime.pc's Libs, for a library without a pkg-config module
#   PUBLIC / PRIVATE  the targets ofruntime links, and how
#
# The runtime is a static library, so a sketch links the private dependencies too: every one
# goes into the CMake package's find_dependency lines and into the pc file's Requires or Libs
# (not Requires.private, which plain `pkg-config --libs` leaves out).
#
# The calls collect, in order of declaration:
#   OF_LINK_PUBLIC, OF_LINK_PRIVATE   the targets, for target_link_libraries
#   OF_CONFIG_DEPENDENCIES            the lines for ofruntimeConfig.cmake.in
#   OF_PC_REQUIRES, OF_PC_LIBS        the words for ofruntime.pc.in
#
# A macro, not a function: what find_package sets stays visible to the project, as after a
# find_package call of its own.
set(OF_LINK_PUBLIC "")
set(OF_LINK_PRIVATE "")
set(OF_CONFIG_DEPENDENCIES "")
set(OF_PC_REQUIRES "")
set(OF_PC_LIBS "")
set(_of_dependency_pkg_config_found FALSE)

macro(of_dependency name)
  cmake_parse_arguments(_of_dep "" "PKG_CHECK" "COMPONENTS;REQUIRES;LIBS;PUBLIC;PRIVATE" ${ARGN})
  if(_of_dep_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "of_dependency(${name}): unknown arguments ${_of_dep_UNPARSED_ARGUMENTS}")
  endif()
  if(_of_dep_PKG_CHECK)
    if(_of_dep_COMPONENTS)
      message(FATAL_ERROR "of_dependency(${name}): COMPONENTS is for find_package, not PKG_CHECK")
    endif()
    if(NOT _of_dependency_pkg_config_found)
      find_package(PkgConfig REQUIRED)
      string(APPEND OF_CONFIG_DEPENDENCIES "find_dependency(PkgConfig)\n")
      set(_of_dependency_pkg_config_found TRUE)
    endif()
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${_of_dep_PKG_CHECK})
    string(APPEND OF_CONFIG_DEPENDENCIES
      "pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${_of_dep_PKG_CHECK})\n")
    if(NOT _of_dep_REQUIRES)
      set(_of_dep_REQUIRES ${_of_dep_PKG_CHECK})
    endif()
  else()
    if(_of_dep_COMPONENTS)
      find_package(${name} REQUIRED COMPONENTS ${_of_dep_COMPONENTS})
      list(JOIN _of_dep_COMPONENTS " " _of_dep_words)
      string(APPEND OF_CONFIG_DEPENDENCIES "find_dependency(${name} COMPONENTS ${_of_dep_words})\n")
    else()
      find_package(${name} REQUIRED)
      string(APPEND OF_CONFIG_DEPENDENCIES "find_dependency(${name})\n")
    endif()
  endif()
  if(NOT _of_dep_REQUIRES AND NOT _of_dep_LIBS)
    message(FATAL_ERROR "of_dependency(${name}): give REQUIRES or LIBS for ofruntime.pc")
  endif()
  if(NOT _of_dep_PUBLIC AND NOT _of_dep_PRIVATE)
    message(FATAL_ERROR "of_dependency(${name}): give the PUBLIC or PRIVATE targets to link")
  endif()
  foreach(_of_dep_target IN LISTS _of_dep_PUBLIC _of_dep_PRIVATE)
    if(NOT TARGET ${_of_dep_target})
      message(FATAL_ERROR "of_dependency(${name}): found, but no target ${_of_dep_target}")
    endif()
  endforeach()
  list(APPEND OF_LINK_PUBLIC ${_of_dep_PUBLIC})
  list(APPEND OF_LINK_PRIVATE ${_of_dep_PRIVATE})
  list(APPEND OF_PC_REQUIRES ${_of_dep_REQUIRES})
  list(APPEND OF_PC_LIBS ${_of_dep_LIBS})
endmacro()
