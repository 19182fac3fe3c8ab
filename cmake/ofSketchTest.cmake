# Sketch tests: render chosen frames of a sketch headless and compare them with approved pictures.
#
#   of_add_sketch_test(NAME name TARGET sketch FRAMES 1 60 240
#                      [SEED s] [FPS f] [SIZE WxH] [INPUT file]
#                      [REFERENCES dir] [THRESHOLD t] [MAX_DIFF p] [AUDIO])
#
# adds the ctest test `name`. It runs the sketch's binary once with no display (OF_HEADLESS=1),
# exact frame time at FPS frames per second (default 60), the random generator seeded with SEED
# (default 1), the window SIZE if given and the scripted input of INPUT if given, saving the
# listed frames into <build folder>/sketch-tests/<name>/. Each frame N is then compared with
# REFERENCES/<name>/frame-NNNNN.png and any other approved picture of it, frame-NNNNN.<tag>.png
# (one from another renderer, say); matching any of them passes. REFERENCES defaults to the
# folder `references` beside the CMakeLists.txt; relative paths are taken from there too.
# THRESHOLD and MAX_DIFF loosen the comparison; both default to 0, an exact match. THRESHOLD is
# the channel difference a pixel may show and still count as the same, a whole number 0..255;
# MAX_DIFF the share of pixels that may differ, a fraction 0..1 (0.05) or a percentage 0%..100%
# (5%). A value outside these, such as MAX_DIFF 5 meant as 5%, stops the configuration naming it,
# rather than failing every run of the test. AUDIO also records the render's sound (OF_AUDIO) and
# compares it byte for byte with REFERENCES/<name>/audio.wav, updated like a frame.
#
# The references of a test are REFERENCES/<name>/, so two tests of one name sharing a REFERENCES
# folder (tests in two folders, say, both using the default of their common parent) would
# overwrite each other's pictures in update mode: the configuration stops at the second.
#
# A difference fails the test and prints the paths of the actual frame and of a diff image
# (differing pixels in magenta over the faded reference). A missing reference fails and prints
# the command that writes it. Update mode writes missing references and replaces failing ones,
# listing what it changed:
#   OF_UPDATE_REFERENCES=1 ctest -R '^name$'     (or any selection: the whole suite)
include_guard(GLOBAL)

set(OF_SKETCH_TEST_DRIVER "${CMAKE_CURRENT_LIST_DIR}/ofSketchTest.sh")

function(of_add_sketch_test)
  cmake_parse_arguments(S "AUDIO" "NAME;TARGET;SEED;FPS;SIZE;INPUT;REFERENCES;THRESHOLD;MAX_DIFF"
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
  if(DEFINED S_THRESHOLD AND NOT (S_THRESHOLD MATCHES "^[0-9]+$" AND S_THRESHOLD LESS_EQUAL 255))
    message(FATAL_ERROR "of_add_sketch_test(${S_NAME}): THRESHOLD '${S_THRESHOLD}' is not a channel difference: give a whole number from 0 to 255, e.g. THRESHOLD 8")
  endif()
  if(DEFINED S_MAX_DIFF)
    set(share_ok FALSE)
    if(S_MAX_DIFF MATCHES "^([0-9]+\\.?[0-9]*|\\.[0-9]+)(%?)$")
      set(share "${CMAKE_MATCH_1}")
      set(limit 1)
      if(CMAKE_MATCH_2)
        set(limit 100)
      endif()
      if(NOT share GREATER limit)
        set(share_ok TRUE)
      endif()
    endif()
    if(NOT share_ok)
      message(FATAL_ERROR "of_add_sketch_test(${S_NAME}): MAX_DIFF '${S_MAX_DIFF}' is not a share of pixels: give a fraction from 0 to 1 (MAX_DIFF 0.05) or a percentage from 0% to 100% (MAX_DIFF 5%)")
    endif()
  endif()
  if(NOT TARGET of::compare)
    message(FATAL_ERROR "of_add_sketch_test: of::compare is missing: find_package(ofruntime) first")
  endif()

  if(NOT S_REFERENCES)
    set(S_REFERENCES references)
  endif()
  get_filename_component(references "${S_REFERENCES}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  # One owner per reference folder, its links resolved: the same folder by two paths is one.
  get_filename_component(own_references "${references}/${S_NAME}" REALPATH)
  get_property(owner GLOBAL PROPERTY "OF_SKETCH_TEST_REFERENCES ${own_references}")
  if(owner)
    message(FATAL_ERROR "of_add_sketch_test(${S_NAME}): its references ${own_references} are already those of the sketch test ${S_NAME} added in ${owner}; two tests sharing them would overwrite each other's pictures: give one another NAME, or REFERENCES of its own")
  endif()
  set_property(GLOBAL PROPERTY "OF_SKETCH_TEST_REFERENCES ${own_references}" "${CMAKE_CURRENT_SOURCE_DIR}")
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
  if(S_AUDIO)
    list(APPEND args --audio)
  endif()
  add_test(NAME "${S_NAME}" COMMAND bash "${OF_SKETCH_TEST_DRIVER}" ${args})
  set_tests_properties("${S_NAME}" PROPERTIES TIMEOUT 300 LABELS sketch-test)
endfunction()
