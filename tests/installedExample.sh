#!/usr/bin/env bash
# Usage: tests/installedExample.sh BUILD_DIR SOURCE_DIR
# Installs the runtime from BUILD_DIR into a fresh prefix, builds the example sketches against it
# (orbits through the CMake package and once more through pkg-config, grid through the CMake
# package, pictures both ways, feedback, flowfield and synth through the CMake package, synth
# through pkg-config too), runs the orbits, feedback, flowfield and synth examples' own sketch
# tests (their frames, and synth's sound, rendered headless and compared with their references)
# through ctest, then runs each on a private virtual
# display and checks that its snapshot is a real picture (and that the pictures example saved the
# PNG it promises); then renders orbits headless and checks a saved frame the same way.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=installedRuntime.sh
source "$(dirname "${BASH_SOURCE[0]}")/installedRuntime.sh" installedExample "$@"

# Builds the example NAME through the installed CMake package, in $work/DIR.
build_with_package() {
  cmake -S "$source/examples/$1" -B "$work/$2" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
  cmake --build "$work/$2" >/dev/null
  echo "built with the CMake package: $work/$2/$1"
}
# Builds the example NAME through pkg-config, as $work/NAME-pc.
build_with_pkg_config() {
  # shellcheck disable=SC2046  # the flags are words
  PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" c++ -std=c++17 -o "$work/$1-pc" \
    "$source/examples/$1/main.cpp" $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs ofruntime)
  echo "built with pkg-config: $work/$1-pc"
}
# A real picture at PICTURE: exactly SIZE (WxH) and more than MIN_COLOURS colours.
check_picture() {
  local picture=$1 size colours
  [[ -s $picture ]] || { echo "no picture at $picture" >&2; exit 1; }
  size=$(identify -format '%wx%h' "$picture")
  colours=$(convert "$picture" -format '%k' info:)
  echo "$(basename "$picture") $size with $colours colours"
  [[ $size == "$2" ]] || { echo "unexpected size $size of $picture" >&2; exit 1; }
  ((colours > $3)) || { echo "$picture has only $colours colours" >&2; exit 1; }
}

build_with_package orbits example
# The example's sketch test, as its author runs it: no display needed.
env -u DISPLAY ctest --test-dir "$work/example" --output-on-failure
build_with_pkg_config orbits

# A private display: the snapshot moves the pointer, which other tests' windows must not see.
env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/orbits.png" "$work/example/orbits"
# A real picture: the window's size and more than one colour.
check_picture "$work/orbits.png" 640x480 10

# The same binary, rendered by the installed ofrender without any display, through the installed
# runtime's headless window.
"$work/prefix/bin/ofrender" --frames 3 --out "$work/frames" "$work/orbits-pc"
check_picture "$work/frames/frame-00003.png" 640x480 10

# The shapes example: rectangles, lines, transforms, styles and blending from the installed headers.
build_with_package grid grid
env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/grid.png" "$work/grid/grid"
# Translucent squares over lines over the background blend into many colours.
check_picture "$work/grid.png" 800x600 100

# The pictures example: images and TrueType text, both ways, run in the work folder (it writes
# its painted picture and its shot there).
build_with_package pictures pictures
build_with_pkg_config pictures
font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || echo /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
(cd "$work" && env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/pictures.png" \
  "$work/pictures/pictures" "$font" "$work/pictures-shot.png")
check_picture "$work/pictures.png" 640x480 100
check_picture "$work/pictures-shot.png" 640x480 100

# The layers example: framebuffers, a blur, blending and a shader from the installed headers;
# its own sketch test through ctest, then a snapshot on a private display.
build_with_package feedback feedback
env -u DISPLAY ctest --test-dir "$work/feedback" --output-on-failure
env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/feedback.png" "$work/feedback/feedback"
check_picture "$work/feedback.png" 640x480 100

# The curves example: noise-field trails as smoothed polylines and a word's outline resampled
# into points; its own sketch test through ctest, then a snapshot on a private display.
build_with_package flowfield flowfield
env -u DISPLAY ctest --test-dir "$work/flowfield" --output-on-failure
env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/flowfield.png" "$work/flowfield/flowfield"
check_picture "$work/flowfield.png" 640x480 100

# The sound example: the stream, a ring and a value across threads, the FFT from the installed
# headers, through both packages; its own sketch test (pictures and sound) through ctest, then a
# snapshot on a private display (with no audio device there, on the null device).
build_with_package synth synth
build_with_pkg_config synth
env -u DISPLAY ctest --test-dir "$work/synth" --output-on-failure
env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/synth.png" "$work/synth/synth"
check_picture "$work/synth.png" 640x360 2  # silent: background, waveform, text
