#!/usr/bin/env bash
# render_params SOURCE_DIR SERIES_SKETCH PARTICLES: parameters in renders, through ofrender.
#   - --params loads the file right after setup: the frames show it, render.json records it with
#     the seed, and that record remakes the frames byte for byte;
#   - without --seed the render draws its seed and records it: the record remakes the frames;
#   - a video's record is FILE.json beside it;
#   - a file that does not fit (missing, malformed, a wrong type) or a sketch that registered no
#     parameters: status 2, one line saying where and why, no frame written; unknown names warn
#     and the render goes on.
set -euo pipefail
source=$1 sketch=$2 particles=$3
render=$source/scripts/render
work=$(mktemp -d /tmp/render-params.XXXXXX)
trap 'rm -rf "$work"' EXIT
unset DISPLAY
fail() {
  echo "render_params: FAILED: $*" >&2
  exit 1
}
same_frames() {
  local a=$1 b=$2 f
  for f in "$a"/frame-*.png; do cmp -s "$f" "$b/${f##*/}" || return 1; done
}

printf '{"count": 30,\n "tint": [0, 255, 0]}\n' >"$work/green.json"
"$render" --frames 3 --seed 5 --out "$work/green" --params "$work/green.json" "$sketch" >/dev/null 2>&1 ||
  fail "render with --params"
"$render" --frames 3 --seed 5 --out "$work/plain" "$sketch" >/dev/null 2>&1 || fail "plain render"
! same_frames "$work/green" "$work/plain" || fail "the parameters changed nothing"
grep -q '"seed": 5,' "$work/green/render.json" && grep -q '"count": 30,' "$work/green/render.json" ||
  fail "record: $(cat "$work/green/render.json")"
"$render" --frames 3 --seed 5 --out "$work/again" --params "$work/green/render.json" "$sketch" \
  >/dev/null 2>&1 || fail "render from the record"
same_frames "$work/green" "$work/again" || fail "the record does not remake the frames"

"$render" --frames 3 --out "$work/unseeded" "$sketch" >/dev/null 2>&1 || fail "unseeded render"
seed=$(sed -n 's/^  "seed": \([0-9]*\),$/\1/p' "$work/unseeded/render.json")
[[ -n $seed ]] || fail "no seed recorded: $(cat "$work/unseeded/render.json")"
"$render" --frames 3 --seed "$seed" --out "$work/reseeded" "$sketch" >/dev/null 2>&1
same_frames "$work/unseeded" "$work/reseeded" || fail "the recorded seed $seed does not remake the frames"

"$render" --frames 3 --seed 2 --video "$work/v.mp4" --params "$work/green.json" "$sketch" \
  >/dev/null 2>&1 || fail "video render"
grep -q '"seed": 2,' "$work/v.mp4.json" || fail "no record beside the video"

refused() {
  local expect=$1 sketch_binary=$2 params=$3 status
  rm -rf "$work/refused"
  set +e
  "$render" --frames 3 --out "$work/refused" --params "$params" "$sketch_binary" >"$work/refused.out" 2>&1
  status=$?
  set -e
  ((status == 2)) || fail "$params: status $status: $(cat "$work/refused.out")"
  grep -q -- "$expect" "$work/refused.out" || fail "$params: $(cat "$work/refused.out")"
  [[ -z $(find "$work/refused" -name '*.png' 2>/dev/null) ]] || fail "$params: frames were written"
}
printf '{"count": 3,\n  "speed": }' >"$work/broken.json"
printf '{"count": "many"}' >"$work/wrong.json"
refused "OF_PARAMS: $work/none.json: No such file" "$sketch" "$work/none.json"
refused "OF_PARAMS: $work/broken.json: line 2, column 12: malformed JSON" "$sketch" "$work/broken.json"
refused "line 1, column 11: count: a whole number expected, found string" "$sketch" "$work/wrong.json"
refused "registered no parameters" "$particles" "$work/green.json"

printf '{"count": 3, "colour": 1}' >"$work/unknown.json"
"$render" --frames 2 --out "$work/unknown" --params "$work/unknown.json" "$sketch" >"$work/unknown.out" 2>&1 ||
  fail "unknown names stopped the render"
grep -q 'OF_WARNING: .*unknown.json: line 1, column 24: colour: no such parameter; skipped' \
  "$work/unknown.out" || fail "no warning: $(cat "$work/unknown.out")"
echo "render_params: passed"
