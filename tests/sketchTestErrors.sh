#!/usr/bin/env bash
# Usage: tests/sketchTestErrors.sh BUILD_DIR SOURCE_DIR
# of_add_sketch_test and its driver given what cannot work, on a copy of the orbits example built
# outside the tree against the runtime installed from BUILD_DIR:
#   1. a tolerance out of range, or two tests of one name sharing a reference folder, stops the
#      configuration with a line naming the argument; tolerances in range configure and pass;
#   2. a tolerance ofcompare refuses, handed to the installed driver directly, is an error with
#      ofcompare's message, never "frames differing", and update mode changes no reference;
#   3. update mode that cannot write a reference (a folder the user may not write, a folder in
#      the reference's place) fails with cp's or mv's reason and claims nothing.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=installedRuntime.sh
source "$(dirname "${BASH_SOURCE[0]}")/installedRuntime.sh" sketchTestErrors "$@"

fail() { echo "sketchTestErrors: $*" >&2; exit 1; }
# Runs a command, its output in $work/last.log, its status in $status.
run() {
  status=0
  "$@" >"$work/last.log" 2>&1 || status=$?
}
expect_in_log() {
  grep -qF -- "$1" "$work/last.log" || { cat "$work/last.log"; fail "expected in the output: $1"; }
}
expect_not_in_log() {
  ! grep -qF -- "$1" "$work/last.log" || { cat "$work/last.log"; fail "not expected in the output: $1"; }
}

cp -r "$source/examples/orbits" "$work/orbits"
refs=$work/orbits/references/orbits_mouse
driver=$work/prefix/lib/cmake/ofruntime/ofSketchTest.sh

echo "1. what of_add_sketch_test accepts at configure time"
# A tolerance out of range: the installed ofSketchTest.cmake, called from a CMake script, stops
# before it looks at anything else. Each case: the arguments, what it says.
cases=(
  "THRESHOLD 999|of_add_sketch_test(t): THRESHOLD '999' is not a channel difference: give a whole number from 0 to 255, e.g. THRESHOLD 8"
  "THRESHOLD -1|THRESHOLD '-1' is not a channel difference"
  "THRESHOLD 1.5|THRESHOLD '1.5' is not a channel difference"
  "MAX_DIFF 5|of_add_sketch_test(t): MAX_DIFF '5' is not a share of pixels: give a fraction from 0 to 1 (MAX_DIFF 0.05) or a percentage from 0% to 100% (MAX_DIFF 5%)"
  "MAX_DIFF 1.01|MAX_DIFF '1.01' is not a share of pixels"
  "MAX_DIFF 101%|MAX_DIFF '101%' is not a share of pixels"
  "MAX_DIFF 0.5.1|MAX_DIFF '0.5.1' is not a share of pixels"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments says <<<"$case"
  printf 'include(%s)\nof_add_sketch_test(NAME t TARGET orbits FRAMES 1 %s)\n' \
    "$work/prefix/lib/cmake/ofruntime/ofSketchTest.cmake" "$arguments" >"$work/call.cmake"
  run cmake -P "$work/call.cmake"
  ((status != 0)) || fail "$arguments: accepted"
  # CMake wraps long messages: compared without the line breaks and indents.
  tr -s ' \n' ' ' <"$work/last.log" | grep -qF -- "$says" || { cat "$work/last.log"; fail "expected: $says"; }
  echo "   $arguments: $says"
done

# A project of two folders, a/ and b/, each adding the sketch tests its case gives (several
# calls apart by \n).
configure_case() {
  local project=$work/case
  rm -rf "$project"
  mkdir -p "$project/a" "$project/b"
  cat >"$project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(sketchTestErrors LANGUAGES CXX)
find_package(ofruntime REQUIRED)
add_executable(orbits $work/orbits/main.cpp)
target_link_libraries(orbits PRIVATE of::runtime)
enable_testing()
add_subdirectory(a)
add_subdirectory(b)
EOF
  printf '%b\n' "$1" >"$project/a/CMakeLists.txt"
  printf '%b\n' "$2" >"$project/b/CMakeLists.txt"
  run cmake -S "$project" -B "$project/build" -DCMAKE_PREFIX_PATH="$work/prefix"
}
shared="REFERENCES \${CMAKE_SOURCE_DIR}/references"
# Each case: the call in a/, the call in b/, and what the configuration says ("" for a success).
cases=(
  "of_add_sketch_test(NAME same TARGET orbits FRAMES 1 $shared)|of_add_sketch_test(NAME same TARGET orbits FRAMES 1 $shared)|of_add_sketch_test(same): its references $work/case/references/same are already those of the sketch test same added in $work/case/a"
  "of_add_sketch_test(NAME t TARGET orbits FRAMES 1 THRESHOLD 255 MAX_DIFF 100%)\nof_add_sketch_test(NAME v TARGET orbits FRAMES 1 THRESHOLD 8 MAX_DIFF 5%)|of_add_sketch_test(NAME u TARGET orbits FRAMES 1 THRESHOLD 0 MAX_DIFF .5)|"
  "of_add_sketch_test(NAME same TARGET orbits FRAMES 1 MAX_DIFF 1)|of_add_sketch_test(NAME same TARGET orbits FRAMES 1 MAX_DIFF 0.5%)|"
)
for case in "${cases[@]}"; do
  IFS='|' read -r in_a in_b says <<<"$case"
  configure_case "$in_a" "$in_b"
  if [[ -z $says ]]; then
    ((status == 0)) || { cat "$work/last.log"; fail "refused: $in_a / $in_b"; }
  else
    ((status != 0)) || fail "configured: $in_a / $in_b"
    # CMake wraps long messages: compare without the line breaks and indents.
    tr -s ' \n' ' ' <"$work/last.log" | grep -qF -- "$says" || { cat "$work/last.log"; fail "expected: $says"; }
  fi
  echo "   ${says:-configured}"
done

echo "   tolerances in range reach ofcompare and pass"
sed -i 's/INPUT mouse.input)/INPUT mouse.input THRESHOLD 8 MAX_DIFF 0.5%)/' "$work/orbits/CMakeLists.txt"
grep -q 'MAX_DIFF 0.5%' "$work/orbits/CMakeLists.txt" || fail "the edit did not apply"
cmake -S "$work/orbits" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
run ctest --test-dir "$work/build" --output-on-failure -V
((status == 0)) || { cat "$work/last.log"; fail "tolerances in range do not pass"; }
expect_in_log "frames 1 30 45 90 match their references"

echo "2. a tolerance ofcompare refuses, given to the driver"
before=$(md5sum "$refs"/*)
for tolerance in "--max-diff 5" "--threshold 999"; do
  for mode in "" --update; do
    # shellcheck disable=SC2086  # the option and its value are two words
    run bash "$driver" --name orbits_mouse --sketch "$work/build/orbits" \
      --compare "$work/prefix/bin/ofcompare" --frames 1,30 --size 320x240 \
      --input "$work/orbits/mouse.input" --references "$work/orbits/references" \
      --out "$work/direct" $tolerance $mode
    ((status == 2)) || { cat "$work/last.log"; fail "$tolerance $mode: status $status, not 2"; }
    expect_in_log "FAILED: ofcompare could not compare frame 1 (status 2, no reference changed): ofcompare: ${tolerance%% *} takes"
    expect_not_in_log "frames differing"
    expect_not_in_log "replaced reference"
    [[ $(md5sum "$refs"/*) == "$before" ]] || fail "$tolerance $mode changed a reference"
    echo "   $tolerance ${mode:-(test)}: an error with ofcompare's message, no reference changed"
  done
done

echo "3. update mode that cannot write a reference"
cp -r "$refs" "$work/pristine"
# Each case: what is done to the references, whether the folder is then locked (made read-only,
# and the test run by an unprivileged user, since root writes anywhere), the reference update
# mode then writes, the reason expected.
cases=(
  "rm $refs/frame-00045.png|locked|$refs/frame-00045.png|Permission denied"
  "cp $refs/frame-00001.png $refs/frame-00030.png|locked|$refs/frame-00030.png|Permission denied"
  "rm $refs/frame-00045.png && mkdir -p $refs/frame-00045.png/x||$refs/frame-00045.png|mv: cannot overwrite directory"
)
# The build's own files stay writable by the user who runs ctest; the references only are not.
unprivileged=()
if ((EUID == 0)); then
  command -v setpriv >/dev/null || fail "setpriv is needed to run as an unprivileged user"
  chmod 755 "$work"
  chown -R nobody:nogroup "$work/build"
  unprivileged=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
for case in "${cases[@]}"; do
  IFS='|' read -r change locked reference reason <<<"$case"
  rm -rf "$refs"
  cp -r "$work/pristine" "$refs"
  bash -c "$change"
  as_user=()
  if [[ -n $locked ]]; then
    chmod 555 "$refs"
    as_user=(${unprivileged[@]+"${unprivileged[@]}"})
  fi
  snapshot=$(ls -lR "$refs"; find "$refs" -type f -exec md5sum {} +)
  run env OF_UPDATE_REFERENCES=1 ${as_user[@]+"${as_user[@]}"} ctest --test-dir "$work/build" --output-on-failure -V
  chmod 755 "$refs"
  ((status != 0)) || { cat "$work/last.log"; fail "'$change': update mode passed without writing"; }
  expect_in_log "FAILED: cannot write the reference $reference: "
  expect_in_log "$reason"
  expect_not_in_log "wrote new reference"
  expect_not_in_log "replaced reference"
  expect_not_in_log "match their references"
  [[ $(ls -lR "$refs"; find "$refs" -type f -exec md5sum {} +) == "$snapshot" ]] || fail "'$change': the references changed"
  echo "   $change: failed with $(grep -o 'cannot write the reference.*' "$work/last.log" | head -1)"
done
echo "sketchTestErrors: every step behaved"
