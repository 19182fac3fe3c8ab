#!/usr/bin/env bash
# Usage: ofSketchTest.sh --name NAME --sketch BINARY --compare OFCOMPARE --frames 1,60,240
#          --references DIR --out DIR [--seed S] [--fps F] [--size WxH] [--input FILE]
#          [--threshold T] [--max-diff P] [--audio] [--test-dir BUILD] [--update]
# The sketch test that of_add_sketch_test registers (ofSketchTest.cmake): renders the frames of
# BINARY headless into --out, then compares frame N with DIR/NAME/frame-NNNNN.png and every
# DIR/NAME/frame-NNNNN.<tag>.png; any match passes. --update (or OF_UPDATE_REFERENCES=1 in the
# environment) writes missing references and replaces failing ones, and lists them. With --audio
# the render also writes its sound (OF_AUDIO, a float WAV in step with the frames), which must
# equal DIR/NAME/audio.wav byte for byte; it is reported, updated and approved like a frame.
# Exit status: 0 every frame matches (or was updated), 1 a difference, a missing reference or a
# reference that could not be written in update mode (with cp's or mv's reason), 2 a usage error,
# ofcompare's included: a tolerance it refuses or a PNG it cannot read stops the test with
# ofcompare's message and changes no reference, since no comparison was made.
set -euo pipefail

usage() {
  echo "ofSketchTest: $1" >&2
  echo "usage: ofSketchTest.sh --name NAME --sketch BINARY --compare OFCOMPARE --frames N,N,..." \
    "--references DIR --out DIR [--seed S] [--fps F] [--size WxH] [--input FILE]" \
    "[--threshold T] [--max-diff P] [--audio] [--test-dir BUILD] [--update]" >&2
  exit 2
}

original=("$@")
name='' sketch='' compare='' frames='' references='' out='' seed=1 fps='' size='' input=''
threshold=0 max_diff=0 test_dir='' audio=0 update=${OF_UPDATE_REFERENCES:-0}
[[ $update == 0 || $update == 1 ]] || usage "OF_UPDATE_REFERENCES takes 0 or 1, not '$update'"
while (($#)); do
  case $1 in
    --update) update=1; shift; continue ;;
    --audio) audio=1; shift; continue ;;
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
rm -f "$out"/frame-*.png "$out"/audio.wav

render=(env OF_HEADLESS=1 OF_FRAMES="$last" OF_OUT="$out" OF_SAVE_FRAMES="$(IFS=,; echo "${wanted[*]}")"
  OF_SEED="$seed")
[[ -z $fps ]] || render+=(OF_FPS="$fps")
[[ -z $size ]] || render+=(OF_SIZE="$size")
[[ -z $input ]] || render+=(OF_INPUT="$input")
((audio == 0)) || render+=(OF_AUDIO="$out/audio.wav")
echo "sketch test $name: ${render[*]:1} $sketch"
status=0
"${render[@]}" "$sketch" </dev/null || status=$?
if ((status != 0)); then
  echo "sketch test $name: FAILED: the sketch ended with status $status before its frames were compared" >&2
  exit 1
fi

failed=() missing=() written=() replaced=()

# Lists what update mode changed.
report_changes() {
  for path in ${written[@]+"${written[@]}"}; do echo "sketch test $name: wrote new reference $path"; done
  for path in ${replaced[@]+"${replaced[@]}"}; do echo "sketch test $name: replaced reference $path"; done
}
# Copies the frame ACTUAL to the reference REFERENCE, whole or not at all (a copy beside it,
# then a rename); a failure ends the test with the reason cp, mv or mkdir gave.
approve() {
  local actual=$1 reference=$2 reason
  if ! reason=$(mkdir -p -- "$(dirname -- "$reference")" 2>&1 &&
    cp -- "$actual" "$reference.tmp" 2>&1 && mv -fT -- "$reference.tmp" "$reference" 2>&1); then
    rm -f -- "$reference.tmp"
    report_changes
    echo "sketch test $name: FAILED: cannot write the reference $reference: $reason" >&2
    exit 1
  fi
}
compare_log=$(mktemp "${TMPDIR:-/tmp}/ofSketchTest.XXXXXX")
trap 'rm -f -- "$compare_log"' EXIT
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
      approve "$actual" "$refs/$file.png"
      written+=("$refs/$file.png")
    else
      echo "sketch test $name: frame $frame has no reference: $refs/$file.png is missing"
      missing+=("$frame")
    fi
    continue
  fi
  result=0
  "$compare" "$actual" "${approved[@]}" --threshold "$threshold" --max-diff "$max_diff" \
    --diff "$out/$file.diff.png" 2>"$compare_log" || result=$?
  cat "$compare_log" >&2
  ((result == 0)) && continue
  if ((result != 1)); then
    report_changes
    echo "sketch test $name: FAILED: ofcompare could not compare frame $frame (status $result," \
      "no reference changed): $(grep -v '^usage:' "$compare_log" | tr '\n' ' ' | sed 's/ $//')" >&2
    exit 2
  fi
  if ((update)); then
    approve "$actual" "$refs/$file.png"
    replaced+=("$refs/$file.png")
  else
    failed+=("$frame")
  fi
done
# The sound, when asked for: the same bytes as its reference (float samples are exact).
if ((audio)); then
  actual=$out/audio.wav reference=$refs/audio.wav
  if [[ ! -f $actual ]]; then
    echo "sketch test $name: the sketch did not write its audio ($actual)" >&2
    failed+=(audio)
  elif [[ ! -f $reference ]]; then
    if ((update)); then
      approve "$actual" "$reference"
      written+=("$reference")
    else
      echo "sketch test $name: the audio has no reference: $reference is missing"
      missing+=(audio)
    fi
  elif ! cmp -s -- "$actual" "$reference"; then
    if ((update)); then
      approve "$actual" "$reference"
      replaced+=("$reference")
    else
      echo "sketch test $name: the audio $actual differs from $reference" >&2
      failed+=(audio)
    fi
  fi
fi

if ((update)); then
  report_changes
  ((${#written[@]} + ${#replaced[@]})) || echo "sketch test $name: every reference already matched; nothing changed"
fi
# shellcheck disable=SC2001  # a bracket expression: beyond ${name//...}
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
  # shellcheck disable=SC2016  # the single quotes are printed, for the shell the user pastes into
  [[ ${#failed[@]} == 0 ]] || echo "sketch test $name: if the new pictures are right: OF_UPDATE_REFERENCES=1 ctest${test_dir:+ --test-dir '$test_dir'} -R '^$regex\$' -V"
  exit 1
fi
matched="frames ${wanted[*]}"
((audio == 0)) || matched+=" and the audio"
echo "sketch test $name: $matched match their references"
