#!/usr/bin/env bash
# series BUILD_DIR SOURCE_DIR SERIES_SKETCH: ofseries against real renders.
#   - 32 variations (8 seeds x a grid of 4 parameter sets) on 3 cores are byte for byte the 32
#     renders ofrender makes one at a time with the same seed and parameters, each with the
#     render.json that remakes it;
#   - the contact sheet holds every variation's chosen frame, pixel for pixel, in plan order;
#   - an interrupted series (killed mid-way, a half-written render left behind) run again
#     renders only what was unfinished and leaves what was complete untouched;
#   - a variation made to fail is named with its log, the others complete, the status is 1;
#   - GNU parallel over --sshlogin : writes the same outputs;
#   - bad usage and a bad parameter file: status 2, nothing rendered.
set -euo pipefail
build=$1 source=$2 sketch=$3
series=$source/scripts/series
render=$source/scripts/render
# ofseries finds its helpers (ofrender, ofseries-plan, ofcontactsheet) on the PATH.
tools=$(mktemp -d /tmp/series-tools.XXXXXX)
work=$(mktemp -d /tmp/series.XXXXXX)
trap 'rm -rf "$work" "$tools"' EXIT
ln -s "$render" "$tools/ofrender"
ln -s "$build/ofseries-plan" "$build/ofcontactsheet" "$tools/"
export PATH=$tools:$PATH
unset DISPLAY
fail() {
  echo "series: FAILED: $*" >&2
  exit 1
}
# The pixels of a picture (or a region of it) as raw RGB, read by ImageMagick.
pixels() { convert "$1" ${2:+-crop "$2" +repage} -depth 8 rgb:- | sha256sum; }

cat >"$work/grid.json" <<'EOF'
{"grid": {"count": [3, 20], "tint": [[255, 80, 0], [0, 200, 255]]}}
EOF
"$series" --seeds 11-18 --params "$work/grid.json" --frames 6 --save 3,6 --jobs 3 \
  --out "$work/a" "$sketch" >"$work/a.out" 2>"$work/a.err" ||
  { cat "$work/a.err" >&2; fail "the series failed"; }
grep -q ': 32 variations of .* 32 rendered, 0 already done, 0 failed' "$work/a.out" ||
  fail "summary: $(cat "$work/a.out")"
grep -q '32 of 32 variations done' "$work/a.err" || fail "no progress line: $(cat "$work/a.err")"

# The same 32 one at a time through ofrender, each from its own render.json.
index=0
for seed in 11 12 13 14 15 16 17 18; do
  for set in 1 2 3 4; do
    index=$((index + 1))
    name=$(printf %04d "$index")
    record=$work/a/$name/render.json
    grep -q "\"seed\": $seed," "$record" || fail "$name: not seed $seed: $(cat "$record")"
    OF_SAVE_FRAMES=3,6 "$render" --frames 6 --seed "$seed" --params "$record" \
      --out "$work/single/$name" "$sketch" >/dev/null 2>&1 || fail "single render $name failed"
    for frame in frame-00003.png frame-00006.png render.json; do
      cmp -s "$work/a/$name/$frame" "$work/single/$name/$frame" ||
        fail "$name/$frame differs from the single render"
    done
  done
done
# The grid's four sets, the first name varying slowest.
grep -q '"count": 20' "$work/a/0003/render.json" && grep -q '"count": 3' "$work/a/0002/render.json" ||
  fail "grid order"
cmp -s "$work/a/0001/frame-00006.png" "$work/a/0002/frame-00006.png" && fail "the tint made no difference"
cmp -s "$work/a/0001/frame-00006.png" "$work/a/0005/frame-00006.png" && fail "the seed made no difference"

# The contact sheet: 6 columns of 160x120 cells (pitch 164 x 180), frame 6 of each at (2 + 164 c,
# 2 + 180 r) exactly.
sheet=$work/a/contact-sheet.png
[[ $(identify -format %wx%h "$sheet") == 984x1080 ]] || fail "sheet size $(identify -format %wx%h "$sheet")"
for index in 1 7 20 32; do
  c=$(((index - 1) % 6)) r=$(((index - 1) / 6))
  [[ $(pixels "$sheet" "160x120+$((2 + 164 * c))+$((2 + 180 * r))") == \
    $(pixels "$work/a/$(printf %04d "$index")/frame-00006.png") ]] ||
    fail "cell $index of the sheet is not variation $index's frame 6"
done

# Interrupted: killed while the third of eight renders hangs half-written (the sketch stops in
# seed 3's second frame), two being complete; run again, only the rest are rendered.
# In a session of its own, so that the kill takes its workers too, as a lost terminal would.
setsid "$series" --seeds 1-8 --frames 300 --save 1,300 --jobs 1 --out "$work/b" "$sketch" --hang-seed 3 \
  >/dev/null 2>&1 &
runner=$!
for _ in $(seq 1200); do
  [[ -f $(echo "$work"/b/.series/partial/0003.*/frame-00001.png) ]] && break
  sleep 0.05
done
kill -KILL -- "-$runner"
wait "$runner" 2>/dev/null || true
done_before=$(find "$work/b" -maxdepth 1 -name '0*' | sort)
count_before=$(wc -l <<<"$done_before")
((count_before == 2)) || fail "interruption: $count_before complete, not 2"
[[ -f $(echo "$work"/b/.series/partial/0003.*/frame-00001.png) ]] ||
  fail "the half-written render is not there to redo"
inodes_before=$(stat -c %i $done_before "$work/b"/0001/frame-00300.png)
"$series" --seeds 1-8 --frames 300 --save 1,300 --jobs 3 --out "$work/b" "$sketch" >"$work/b.out" 2>&1 ||
  fail "resumed series: $(cat "$work/b.out")"
grep -q ": 8 variations of .* $((8 - count_before)) rendered, $count_before already done, 0 failed" \
  "$work/b.out" || fail "resumed summary: $(cat "$work/b.out")"
[[ $(stat -c %i $done_before "$work/b"/0001/frame-00300.png) == "$inodes_before" ]] ||
  fail "a complete variation was rendered again"
[[ ! -e $work/b/.series/partial ]] || [[ -z $(ls "$work/b/.series/partial") ]] ||
  fail "half-written renders left: $(ls "$work/b/.series/partial")"
for name in 0004 0008; do
  OF_SAVE_FRAMES=300 "$render" --frames 300 --seed "${name#000}" --out "$work/single/b$name" \
    "$sketch" >/dev/null 2>&1
  cmp -s "$work/b/$name/frame-00300.png" "$work/single/b$name/frame-00300.png" ||
    fail "resumed $name differs from a single render"
done

# A failing variation: named with its log; the others complete; status 1.
set +e
"$series" --seeds 1-4 --frames 3 --jobs 3 --out "$work/c" "$sketch" --fail-seed 3 \
  >"$work/c.out" 2>"$work/c.err"
status=$?
set -e
((status == 1)) || fail "a failed variation gave status $status"
grep -q "variation 0003 (seed 3) failed: see $work/c/.series/logs/0003.log" "$work/c.err" ||
  fail "the failure is not named: $(cat "$work/c.err")"
grep -q '3 rendered, 0 already done, 1 failed' "$work/c.out" || fail "$(cat "$work/c.out")"
for name in 0001 0002 0004; do [[ -f $work/c/$name/frame-00003.png ]] || fail "$name missing"; done
# Its cell on the sheet is grey.
[[ $(convert "$work/c/contact-sheet.png" -crop 1x1+50+250 -depth 8 txt:- | tail -1) == *'(128,128,128)'* ]] ||
  fail "the failed variation's cell is not grey"

# GNU parallel on this machine: the same bytes as the local series.
"$series" --seeds 11-18 --params "$work/grid.json" --frames 6 --save 3,6 --sshlogin 3/: \
  --out "$work/d" "$sketch" >"$work/d.out" 2>&1 || fail "GNU parallel: $(cat "$work/d.out")"
grep -q 'with GNU parallel over 3/:: 32 rendered' "$work/d.out" || fail "$(cat "$work/d.out")"
for dir in "$work"/a/0*; do
  for file in "$dir"/*; do
    cmp -s "$file" "$work/d/${dir##*/}/${file##*/}" || fail "parallel: ${file#"$work"/a/} differs"
  done
done

# Bad usage and bad files: status 2 and nothing rendered.
bad() {
  local expect=$1
  shift
  set +e
  "$series" "$@" >"$work/bad.out" 2>&1
  local status=$?
  set -e
  ((status == 2)) || fail "$* gave status $status"
  grep -q -- "$expect" "$work/bad.out" || fail "$*: $(cat "$work/bad.out")"
}
echo '[{"count": 1}, 5]' >"$work/list.json"
echo '{"grid": {"count": []}}' >"$work/empty.json"
printf '[{"count":\n 1,,}]' >"$work/broken.json"
bad '--seeds 9-1' --seeds 9-1 --out "$work/e" "$sketch"
bad '--seeds 1-99999999999' --seeds 1-99999999999 --out "$work/e" "$sketch"
bad 'every entry of the list' --params "$work/list.json" --out "$work/e" "$sketch"
bad 'non-empty list' --params "$work/empty.json" --out "$work/e" "$sketch"
bad 'line 2, column 4' --params "$work/broken.json" --out "$work/e" "$sketch"
bad 'no such file' --params "$work/none.json" --out "$work/e" "$sketch"
bad 'not an executable' --out "$work/e" "$work/none"
bad '--sheet-frame 4' --frames 6 --save 3,6 --sheet-frame 4 --out "$work/e" "$sketch"
bad 'another series' --seeds 1-3 --out "$work/c" "$sketch"
bad 'a plain name' --name '../{index}' --out "$work/e" "$sketch"
[[ -z $(find "$work/e" -name '*.png' 2>/dev/null) ]] || fail "a refused series rendered"
echo "series: passed"
