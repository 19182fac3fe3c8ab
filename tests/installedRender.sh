#!/usr/bin/env bash
# Usage: tests/installedRender.sh BUILD_DIR SOURCE_DIR
# The installed render command, ofrender, beside ofcompare in the prefix installed from BUILD_DIR,
# run with a PATH that holds nothing of the source tree, on the orbits example built against the
# installed runtime:
#   1. the sketch named as a file in the current folder, with --input mouse.input and --record:
#      frames 1, 30 and 45 match the example's committed references exactly, and without --input
#      frame 45 does not; the recording holds the scripted events;
#   2. the sketch found on the PATH from another folder, replaying the recording: the same bytes;
#   3. a sketch that is nowhere, and the usage, under the installed name.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=installedRuntime.sh
source "$(dirname "${BASH_SOURCE[0]}")/installedRuntime.sh" installedRender "$@"

fail() { echo "installedRender: $*" >&2; exit 1; }
ofrender=$work/prefix/bin/ofrender
ofcompare=$work/prefix/bin/ofcompare
refs=$source/examples/orbits/references/orbits_mouse
[[ -x $ofrender && -x $ofcompare ]] || fail "ofrender and ofcompare are not both installed in $work/prefix/bin"
cmake -S "$source/examples/orbits" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
plain_path=/usr/bin:/bin
render=(--frames 45 --size 320x240 --seed 1)

echo "1. a sketch in the current folder, with --input and --record"
(cd "$work/build" && PATH=$plain_path "$ofrender" "${render[@]}" --input "$source/examples/orbits/mouse.input" \
  --record "$work/recorded.input" --out "$work/scripted" orbits)
(($(find "$work/scripted" -name 'frame-*.png' | wc -l) == 45)) || fail "not 45 frames in $work/scripted"
for frame in 00001 00030 00045; do
  "$ofcompare" "$work/scripted/frame-$frame.png" "$refs/frame-$frame.png" >/dev/null ||
    fail "frame $frame of the scripted render does not match $refs/frame-$frame.png"
done
(cd "$work/build" && PATH=$plain_path "$ofrender" "${render[@]}" --out "$work/unscripted" ./orbits) 2>/dev/null
! "$ofcompare" "$work/unscripted/frame-00045.png" "$refs/frame-00045.png" >/dev/null 2>&1 ||
  fail "frame 45 matches its reference without the input script: --input was not needed"
grep -qx '30 press 120 120 left' "$work/recorded.input" || { cat "$work/recorded.input"; fail "the recording lacks the press"; }
echo "   frames 1, 30 and 45 match the references; the recording holds the press at frame 30"

echo "2. a sketch on the PATH, replaying the recording"
(cd / && PATH=$work/build:$plain_path "$ofrender" "${render[@]}" --input "$work/recorded.input" \
  --out "$work/replayed" orbits)
for frame in $(seq -f '%05g' 1 45); do
  cmp -s "$work/scripted/frame-$frame.png" "$work/replayed/frame-$frame.png" ||
    fail "frame $frame of the replayed recording differs from the scripted render"
done
echo "   all 45 frames byte for byte the same"

echo "3. a sketch that is nowhere; the usage"
status=0
message=$(cd / && PATH=$plain_path "$ofrender" no-such-sketch 2>&1) || status=$?
((status == 2)) || fail "a missing sketch: status $status, not 2"
[[ $message == "ofrender: no-such-sketch: not an executable sketch binary" ]] || fail "unexpected: $message"
status=0
message=$("$ofrender" --help 2>&1) || status=$?
[[ $status == 2 && $message == "usage: ofrender "*"[--input FILE] [--record FILE] SKETCH [ARGS...]" ]] ||
  fail "unexpected usage (status $status): $message"
echo "installedRender: every step behaved"
