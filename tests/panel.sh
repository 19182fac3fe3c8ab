#!/usr/bin/env bash
# panel SOURCE_DIR PANEL_SKETCH: the panel over a real sketch, headless, driven by input scripts
# and looked at in the frames it saved (read by ImageMagick).
#   - a scripted drag on the slider sets the parameter to the value the slider's geometry gives
#     (ImGui's: the track less 2 pixels of padding a side and the 10-pixel grab, rounded as
#     "%.3f" shows it), the sketch hears none of it, and the bar it draws has that length;
#   - with the panel hidden (at start, or by its toggle key) the same drag reaches the sketch
#     and the value stays;
#   - a scripted click on "save" writes the file, and a click on "load" in a new run (press and
#     release in one frame) restores it, in the value and in the picture.
set -euo pipefail
sketch=$2
work=$(mktemp -d /tmp/panel.XXXXXX)
trap 'rm -rf "$work"' EXIT
unset DISPLAY
fail() {
  echo "panel: FAILED: $*" >&2
  exit 1
}
# run NAME FRAMES SCRIPT [ARGS...]: a headless render of the sketch into $work/NAME.
run() {
  local name=$1 frames=$2 script=$3
  shift 3
  printf '%s\n' "$script" >"$work/$name.input"
  OF_HEADLESS=1 OF_FRAMES=$frames OF_OUT=$work/$name OF_INPUT=$work/$name.input \
    "$sketch" "$work/saved.json" "$@" >"$work/$name.out" 2>&1 || fail "$name: $(cat "$work/$name.out")"
}
# The white pixels of the bar's row in a frame.
bar() { convert "$1" -crop 320x1+0+230 -depth 8 txt:- | grep -c '#FFFFFF' || true; }
value() { sed -n 's/^width //p' "$work/$1.out"; }

run layout 4 ''
read -r _ _ fx fy fw fh < <(grep '^rect width ' "$work/layout.out")
read -r _ _ sx sy sw sh < <(grep '^rect save ' "$work/layout.out")
read -r _ _ lx ly lw lh < <(grep '^rect load ' "$work/layout.out")
[[ -n $fw && $fw != 0 ]] || fail "no slider drawn: $(cat "$work/layout.out")"
ym=$(awk -v y="$fy" -v h="$fh" 'BEGIN { printf "%d", y + h / 2 }')
from=$(awk -v x="$fx" 'BEGIN { printf "%d", x + 20 }')
to=$(awk -v x="$fx" -v w="$fw" 'BEGIN { printf "%d", x + w * 0.7 }')
drag="5 move $from $ym
5 press $from $ym left
6 drag $((from + 40)) $ym
7 drag $to $ym
8 release $to $ym left"
expected=$(awk -v m="$to" -v x="$fx" -v w="$fw" 'BEGIN {
  t = (m - (x + 2 + 5)) / (w - 4 - 10); if (t < 0) t = 0; if (t > 1) t = 1
  printf "%.3f", 100 * t }')

run shown 12 "$drag"
awk -v a="$(value shown)" -v b="$expected" 'BEGIN { exit !(a - b < 0.0005 && b - a < 0.0005) }' ||
  fail "the drag set width $(value shown), the slider's geometry gives $expected"
! grep -q '^sketch drag' "$work/shown.out" || fail "the sketch heard the panel's drag"
want=$(awk -v v="$expected" 'BEGIN { printf "%d", v * 3 + 0.5 }')
got=$(bar "$work/shown/frame-00012.png")
((got >= want - 1 && got <= want + 1)) || fail "the bar is $got pixels, not $want"
((got != 30)) || fail "the bar did not change"

run hidden 12 "$drag" --hidden
grep -q "^sketch drag $to $ym" "$work/hidden.out" || fail "the hidden panel's drag missed the sketch"
[[ $(value hidden) == 10 ]] || fail "a hidden panel changed width to $(value hidden)"
(($(bar "$work/hidden/frame-00012.png") == 30)) || fail "the bar moved under a hidden panel"

run toggled 12 "4 keydown F1
4 keyup F1
$drag"
grep -q "^sketch drag $to $ym" "$work/toggled.out" || fail "F1 did not hide the panel"
[[ $(value toggled) == 10 ]] || fail "a toggled-off panel changed width"

scx=$(awk -v x="$sx" -v w="$sw" 'BEGIN { printf "%d", x + w / 2 }')
scy=$(awk -v y="$sy" -v h="$sh" 'BEGIN { printf "%d", y + h / 2 }')
run save 14 "$drag
10 move $scx $scy
10 press $scx $scy left
11 release $scx $scy left"
[[ -f $work/saved.json ]] || fail "save wrote no file: $(cat "$work/save.out")"
grep -q "\"width\": " "$work/saved.json" || fail "saved: $(cat "$work/saved.json")"
lcx=$(awk -v x="$lx" -v w="$lw" 'BEGIN { printf "%d", x + w / 2 }')
lcy=$(awk -v y="$ly" -v h="$lh" 'BEGIN { printf "%d", y + h / 2 }')
run load 8 "5 move $lcx $lcy
5 press $lcx $lcy left
5 release $lcx $lcy left"
[[ $(value load) == "$(value save)" ]] || fail "load gave $(value load), save wrote $(value save)"
[[ $(bar "$work/load/frame-00008.png") == "$(bar "$work/save/frame-00014.png")" ]] ||
  fail "the loaded bar differs from the saved one"
# Odd input with the panel shown: far-off and negative pointers, the middle and right buttons,
# keys, a window shrunk to one pixel and back; the sketch runs on and the value stays.
run odd 10 "2 move -2147483648 2147483647
2 press 2147483647 -5 right
3 drag -99999 99999
3 release 5 5 middle
4 keydown Tab
4 keyup Tab
5 keydown Return
6 resize 1 1
7 move $from $ym
8 resize 320 240"
[[ $(value odd) == 10 ]] || fail "odd input changed width to $(value odd)"
echo "panel: passed (width $(value shown) from the drag, bar $got pixels)"
