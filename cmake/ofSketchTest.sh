#!/usr/bin/env bash
# Usage: ofSketchTest.sh --name NAME --sketch BINARY --compare OFCOMPARE --frames 1,60,240
#          --references DIR --out DIR [--seed S] [--fps F] [--size WxH] [--input FILE]
#          [--threshold T] [--max-diff P] [--test-dir BUILD] [--update]
# The sketch test that of_add_sketch_test registers (ofSketchTest.cmake): renders the frames of
# BINARY headless into --out, then compares frame N with DIR/NAME/frame-NNNNN.png and every
# DIR/NAME/frame-NNNNN.<tag>.png; any match passes. --update (or OF_UPDATE_REFERENCES=1 in the
# environment) writes missing references and replaces failing ones, and lists them.
# Exit status: 0 every frame matches (or was updated), 1 a difference or a missing reference,
# 2 a usage error.
set -euo pipefail

usage() {
  echo "ofSketchTest: $1" >&2
  echo "usage: ofSketchTest.sh --name NAME --sketch BINARY --compare OFCOMPARE --frames N,N,..." \
    "--references DIR --out DIR [--seed S] [--fps F] [--size WxH] [--input FILE]" \
    "[--threshold T] [--max-diff P] [--test-dir BUILD] [--update]" >&2
  exit 2
}

original=("$@")
name= sketch= compare= frames= references= out= seed=1 fps= size= input= threshold=0
max_diff=0 test_dir= update=${OF_UPDATE_REFERENCES:-0}
[[ $update == 0 || $update == 1 ]] || usage "OF_UPDATE_REFERENCES takes 0 or 1, not '$update'"
while (($#)); do
  case $1 in
    --update) update=1; shift; continue ;;
    --name | --sketch | --compare | --frames | --references | --out | --seed | --fps | --size | \
      --input | --threshold | --max-diff | --test-dir)
      (($# >= 2)) || usage "$1 needs a value"
      declare "$(tr - _ <<<"${1#--}")=$2"
      shift 2 ;;
    *) usage "unknown argument '$1'" ;;
  esac
done
for required in name sketch compare frames references out; do
  [[ -n ${!required} ]] || usage "--$required is required"
done
[[ $frames =~ ^[1-9][0-9]*(,[1-9][0-9]*)*$ ]] || usage "--frames takes frame numbers from 1, not '$frames'"
[[ -x $sketch ]] || usage "the sketch $sketch is not an executable"

# The frames in order, each once; the render runs to the last.
mapfile -t wanted < <(tr , '\n' <<<"$frames" | sort -n -u)
last=${wanted[-1]}
refs=$references/$name
mkdir -p "$out"
rm -f "$out"/frame-*.png

render=(env OF_HEADLESS=1 OF_FRAMES="$last" OF_OUT="$out" OF_SAVE_FRAMES="$(IFS=,; echo "${wanted[*]}")"
  OF_SEED="$seed")
[[ -z $fps ]] || render+=(OF_FPS="$fps")
[[ -z $size ]] || render+=(OF_SIZE="$size")
[[ -z $input ]] || render+=(OF_INPUT="$input")
echo "sketch test $name: ${render[*]:1} $sketch"
status=0
"${render[@]}" "$sketch" </dev/null || status=$?
if ((status != 0)); then
  echo "sketch test $name: FAILED: the sketch ended with status $status before its frames were compared" >&2
  exit 1
fi

failed=() missing=() written=() replaced=()
for frame in "${wanted[@]}"; do
  file=$(printf 'frame-%05d' "$frame")
  actual=$out/$file.png
  if [[ ! -f $actual ]]; then
    echo "sketch test $name: the sketch did not save frame $frame ($actual)" >&2
    failed+=("$frame")
    continue
  fi
  approved=()
  for candidate in "$refs/$file.png" "$refs/$file".*.png; do
    [[ -f $candidate && $candidate != *.diff.png ]] && approved+=("$candidate")
  done
  if ((${#approved[@]} == 0)); then
    if ((update)); then
      mkdir -p "$refs"
      cp "$actual" "$refs/$file.png.tmp" && mv "$refs/$file.png.tmp" "$refs/$file.png"
      written+=("$refs/$file.png")
    else
      echo "sketch test $name: frame $frame has no reference: $refs/$file.png is missing"
      missing+=("$frame")
    fi
    continue
  fi
  result=0
  "$compare" "$actual" "${approved[@]}" --threshold "$threshold" --max-diff "$max_diff" \
    --diff "$out/$file.diff.png" || result=$?
  ((result == 0)) && continue
  if ((update)); then
    cp "$actual" "$refs/$file.png.tmp" && mv "$refs/$file.png.tmp" "$refs/$file.png"
    replaced+=("$refs/$file.png")
  else
    failed+=("$frame")
  fi
done

if ((update)); then
  for path in ${written[@]+"${written[@]}"}; do echo "sketch test $name: wrote new reference $path"; done
  for path in ${replaced[@]+"${replaced[@]}"}; do echo "sketch test $name: replaced reference $path"; done
  ((${#written[@]} + ${#replaced[@]})) || echo "sketch test $name: every reference already matched; nothing changed"
fi
regex=$(sed 's/[][\.^$*+?(){}|]/\\&/g' <<<"$name")
if ((${#missing[@]})); then
  echo "sketch test $name: to write the missing references (then look at them and commit them):"
  if [[ -n $test_dir ]]; then
    echo "  OF_UPDATE_REFERENCES=1 ctest --test-dir '$test_dir' -R '^$regex\$' -V"
  else
    echo "  bash $(printf '%q ' "$0" "${original[@]}")--update"
  fi
fi
if ((${#failed[@]} + ${#missing[@]})); then
  echo "sketch test $name: FAILED: frames differing: ${failed[*]:-none}; frames without a reference: ${missing[*]:-none}"
  [[ ${#failed[@]} == 0 ]] || echo "sketch test $name: if the new pictures are right: OF_UPDATE_REFERENCES=1 ctest${test_dir:+ --test-dir '$test_dir'} -R '^$regex\$' -V"
  exit 1
fi
echo "sketch test $name: frames ${wanted[*]} match their references"
