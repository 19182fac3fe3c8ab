#!/usr/bin/env bash
# Usage: tests/installedExample.sh BUILD_DIR SOURCE_DIR
# Installs the runtime from BUILD_DIR into a fresh prefix, builds the example sketches against it
# (orbits through the CMake package and once more through pkg-config, grid through the CMake
# package, pictures both ways), runs the orbits example's own sketch test (its frames rendered
# headless and compared with its references) through ctest, then runs each on a private virtual
# display and checks that its snapshot is a real picture (and that the pictures example saved the
# PNG it promises); then renders orbits headless and checks a saved frame the same way.
set -euo pipefail
(($# == 2)) || { echo "usage: tests/installedExample.sh BUILD_DIR SOURCE_DIR" >&2; exit 2; }
build=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/installed-example.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$source/examples/orbits" -B "$work/example" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/example" >/dev/null
echo "built with the CMake package: $work/example/orbits"
# The example's sketch test, as its author runs it: no display needed.
env -u DISPLAY ctest --test-dir "$work/example" --output-on-failure

PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" c++ -std=c++17 -o "$work/orbits-pc" \
  "$source/examples/orbits/main.cpp" $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs ofruntime)
echo "built with pkg-config: $work/orbits-pc"

# A private display: the snapshot moves the pointer, which other tests' windows must not see.
env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/orbits.png" "$work/example/orbits"
# A real picture: the window's size and more than one colour.
size=$(identify -format '%wx%h' "$work/orbits.png")
colours=$(convert "$work/orbits.png" -format '%k' info:)
echo "snapshot $size with $colours colours"
[[ $size == 640x480 ]] || { echo "unexpected snapshot size $size" >&2; exit 1; }
((colours > 10)) || { echo "the snapshot is nearly blank" >&2; exit 1; }

# The same binary, rendered without any display through the installed runtime's headless window.
"$source/scripts/render" --frames 3 --out "$work/frames" "$work/orbits-pc"
size=$(identify -format '%wx%h' "$work/frames/frame-00003.png")
colours=$(convert "$work/frames/frame-00003.png" -format '%k' info:)
echo "headless frame 3: $size with $colours colours"
[[ $size == 640x480 ]] || { echo "unexpected headless frame size $size" >&2; exit 1; }
((colours > 10)) || { echo "the headless frame is nearly blank" >&2; exit 1; }

# The shapes example: rectangles, lines, transforms, styles and blending from the installed headers.
cmake -S "$source/examples/grid" -B "$work/grid" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/grid" >/dev/null
echo "built with the CMake package: $work/grid/grid"
env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/grid.png" "$work/grid/grid"
size=$(identify -format '%wx%h' "$work/grid.png")
colours=$(convert "$work/grid.png" -format '%k' info:)
echo "snapshot $size with $colours colours"
[[ $size == 800x600 ]] || { echo "unexpected snapshot size $size" >&2; exit 1; }
# Translucent squares over lines over the background blend into many colours.
((colours > 100)) || { echo "the grid snapshot has only $colours colours" >&2; exit 1; }

# The pictures example: images and TrueType text, both ways, run in the work folder (it writes
# its painted picture and its shot there).
cmake -S "$source/examples/pictures" -B "$work/pictures" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/pictures" >/dev/null
echo "built with the CMake package: $work/pictures/pictures"
PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" c++ -std=c++17 -o "$work/pictures-pc" \
  "$source/examples/pictures/main.cpp" $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs ofruntime)
echo "built with pkg-config: $work/pictures-pc"
font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || echo /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
(cd "$work" && env -u DISPLAY "$source/scripts/snapshot" --seconds 2 --out "$work/pictures.png" \
  "$work/pictures/pictures" "$font" "$work/pictures-shot.png")
for picture in "$work/pictures.png" "$work/pictures-shot.png"; do
  [[ -s $picture ]] || { echo "no picture at $picture" >&2; exit 1; }
  size=$(identify -format '%wx%h' "$picture")
  colours=$(convert "$picture" -format '%k' info:)
  echo "$(basename "$picture") $size with $colours colours"
  [[ $size == 640x480 ]] || { echo "unexpected size $size of $picture" >&2; exit 1; }
  ((colours > 100)) || { echo "$picture is nearly blank" >&2; exit 1; }
done
