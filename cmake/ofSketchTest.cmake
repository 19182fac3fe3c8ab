# Sketch tests: render chosen frames of a sketch headless and compare them with approved pictures.
#
#   of_add_sketch_test(NAME name TARGET sketch FRAMES 1 60 240
#                      [SEED s] [FPS f] [SIZE WxH] [INPUT file]
#                      [REFERENCES dir] [THRESHOLD t] [MAX_DIFF p])
#
# adds the ctest test `name`. It runs the sketch's binary once with no display (OF_HEADLESS=1),
# exact frame time at FPS frames per second (default 60), the random generator seeded with SEED
# (default 1), the window SIZE if given and the scripted input of INPUT if given, saving the
# listed frames into <build folder>/sketch-tests/<name>/. Each frame N is then compared with
# REFERENCES/<name>/frame-NNNNN.png and any other approved picture of it, frame-NNNNN.<tag>.png
# (one from another renderer, say); matching any of them passes. REFERENCES defaults to the
# folder `references` beside the CMakeLists.txt; relative paths are taken from there too.
# THRESHOLD (0..255) and MAX_DIFF (0..1, or a percentage like 0.5%) loosen the comparison; both
# default to 0, an exact match.
#
# A difference fails the test and prints the paths of the actual frame and of a diff image
# (differing pixels in magenta over the faded reference). A missing reference fails and prints
# the command that writes it. Update mode writes missing references and replaces failing ones,
# listing what it changed:
#   OF_UPDATE_REFERENCES=1 ctest -R '^name$'     (or any selection: the whole suite)
include_guard(GLOBAL)

set(OF_SKETCH_TEST_DRIVER "${CMAKE_CURRENT_LIST_DIR}/ofSketchTest.sh")

function(of_add_sketch_test)
  cmake_parse_arguments(S "" "NAME;TARGET;SEED;FPS;SIZE;INPUT;REFERENCES;THRESHOLD;MAX_DIFF"
    "FRAMES" ${ARGN})
  if(S_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "of_add_sketch_test: unexpected arguments: ${S_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required NAME TARGET FRAMES)
    if(NOT S_${required})
      message(FATAL_ERROR "of_add_sketch_test: ${required} is required")
    endif()
  endforeach()
  if(NOT S_NAME MATCHES "^[A-Za-z0-9_.-]+$")
    message(FATAL_ERROR "of_add_sketch_test: NAME '${S_NAME}' may hold only letters, digits, '_', '.' and '-' (it names a folder)")
  endif()
  foreach(frame IN LISTS S_FRAMES)
    if(NOT frame MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "of_add_sketch_test(${S_NAME}): FRAMES takes frame numbers from 1, not '${frame}'")
    endif()
  endforeach()
  if(NOT TARGET of::compare)
    message(FATAL_ERROR "of_add_sketch_test: of::compare is missing: find_package(ofruntime) first")
  endif()

  if(NOT S_REFERENCES)
    set(S_REFERENCES references)
  endif()
  get_filename_component(references "${S_REFERENCES}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE ";" "," frames "${S_FRAMES}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/sketch-tests/${S_NAME}")
  set(args --name "${S_NAME}" --sketch "$<TARGET_FILE:${S_TARGET}>"
    --compare "$<TARGET_FILE:of::compare>" --frames "${frames}" --references "${references}"
    --out "${out}" --test-dir "${CMAKE_BINARY_DIR}")
  foreach(option SEED FPS SIZE THRESHOLD MAX_DIFF)
    if(DEFINED S_${option})
      string(TOLOWER "${option}" flag)
      string(REPLACE "_" "-" flag "${flag}")
      list(APPEND args "--${flag}" "${S_${option}}")
    endif()
  endforeach()
  if(S_INPUT)
    get_filename_component(input "${S_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND args --input "${input}")
  endif()
  add_test(NAME "${S_NAME}" COMMAND bash "${OF_SKETCH_TEST_DRIVER}" ${args})
  set_tests_properties("${S_NAME}" PROPERTIES TIMEOUT 300 LABELS sketch-test)
endfunction()
