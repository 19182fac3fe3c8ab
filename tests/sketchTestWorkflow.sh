#!/usr/bin/env bash
# Usage: tests/sketchTestWorkflow.sh BUILD_DIR SOURCE_DIR
# A sketch author's round trip with of_add_sketch_test, through ctest, on a copy of the orbits
# example built outside the tree against the runtime installed from BUILD_DIR:
#   1. the committed references match: the test passes;
#   2. a deliberate change (another circle resolution) fails it, with a diff image written;
#      approving the new pictures as second references passes it;
#   3. update mode replaces the references and says so; the test passes again;
#   4. a moved status line fails it again;
#   5. a reference removed: the test fails printing the command that writes it, which then works.
set -euo pipefail
(($# == 2)) || { echo "usage: tests/sketchTestWorkflow.sh BUILD_DIR SOURCE_DIR" >&2; exit 2; }
build=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/sketch-test-workflow.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "sketchTestWorkflow: $*" >&2; exit 1; }
# ctest on the copy; its output in $work/last.log, its status in $status.
run_ctest() {
  status=0
  env "$@" ctest --test-dir "$work/build" --output-on-failure -V >"$work/last.log" 2>&1 || status=$?
}
expect_in_log() {
  grep -qF -- "$1" "$work/last.log" || { cat "$work/last.log"; fail "expected in ctest's output: $1"; }
}
rebuild() { cmake --build "$work/build" >/dev/null; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cp -r "$source/examples/orbits" "$work/orbits"
cmake -S "$work/orbits" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
rebuild
refs=$work/orbits/references/orbits_mouse
out=$work/build/sketch-tests/orbits_mouse

echo "1. the committed references"
run_ctest
((status == 0)) || { cat "$work/last.log"; fail "the unchanged example does not match its references"; }
expect_in_log "frames 1 30 45 90 match their references"

echo "2. another circle resolution"
sed -i 's/ofSetFrameRate(60);/ofSetFrameRate(60);\n        ofSetCircleResolution(7);/' "$work/orbits/main.cpp"
grep -q 'ofSetCircleResolution(7)' "$work/orbits/main.cpp" || fail "the edit did not apply"
rebuild
run_ctest
((status != 0)) || fail "another circle resolution still passes"
expect_in_log "differs from $refs/frame-00030.png"
expect_in_log "diff:   $out/frame-00030.diff.png"
expect_in_log "actual: $out/frame-00030.png"
[[ -s $out/frame-00030.diff.png ]] || fail "no diff image at $out/frame-00030.diff.png"
magenta=$(convert "$out/frame-00030.diff.png" -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' -format '%[fx:int(mean*w*h+0.5)]' info:)
((magenta > 0)) || fail "the diff image marks no pixel"
echo "   failed as it should; the diff image marks $magenta pixels"

echo "   approving the new pictures as second references (frame-NNNNN.res7.png) passes"
for frame in 00001 00030 00045 00090; do cp "$out/frame-$frame.png" "$refs/frame-$frame.res7.png"; done
run_ctest
((status == 0)) || { cat "$work/last.log"; fail "a second approved reference does not pass"; }
expect_in_log "matches $refs/frame-00030.res7.png"
rm "$refs"/frame-*.res7.png

echo "3. update mode"
run_ctest OF_UPDATE_REFERENCES=1
((status == 0)) || { cat "$work/last.log"; fail "update mode did not pass"; }
expect_in_log "replaced reference $refs/frame-00030.png"
run_ctest
((status == 0)) || { cat "$work/last.log"; fail "the updated references do not match"; }
run_ctest OF_UPDATE_REFERENCES=1
expect_in_log "every reference already matched; nothing changed"

echo "4. a moved status line"
sed -i 's/20, 20);/24, 20);/' "$work/orbits/main.cpp"
rebuild
run_ctest
((status != 0)) || fail "a moved status line still passes"
expect_in_log "differs from $refs/frame-00001.png"

echo "5. a missing reference"
run_ctest OF_UPDATE_REFERENCES=1
rm "$refs/frame-00045.png"
run_ctest
((status != 0)) || fail "a missing reference passes"
expect_in_log "frame 45 has no reference: $refs/frame-00045.png is missing"
command=$(grep -A1 'to write the missing references' "$work/last.log" | tail -1 | sed 's/^[0-9]*: *//; s/^ *//')
[[ $command == "OF_UPDATE_REFERENCES=1 ctest --test-dir '$work/build' -R '^orbits_mouse\$' -V" ]] ||
  fail "unexpected command for the missing reference: $command"
status=0
(cd / && eval "$command") >"$work/last.log" 2>&1 || status=$?
((status == 0)) || { cat "$work/last.log"; fail "the printed command failed"; }
expect_in_log "wrote new reference $refs/frame-00045.png"
run_ctest
((status == 0)) || { cat "$work/last.log"; fail "the written reference does not match"; }
echo "sketchTestWorkflow: every step behaved"
