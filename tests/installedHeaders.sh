#!/usr/bin/env bash
# Usage: tests/installedHeaders.sh BUILD_DIR SOURCE_DIR
# What a sketch can include from the installed runtime, and only that. Installs the runtime from
# BUILD_DIR into a fresh prefix, then checks that:
#   - include/ofruntime/ holds exactly the public headers, the */include/*.h files of SOURCE_DIR;
#   - ofMain.h includes every public header, and nothing else;
#   - a sketch including any internal header (a .h file beside a layer's sources) fails to
#     compile with "No such file", through pkg-config and through the CMake package, while the
#     same sketch without that line compiles;
#   - tests/sketches/publicApi.cpp, which includes only ofMain.h and uses every public header,
#     builds through pkg-config and through the CMake package, and both binaries run headless
#     (OF_HEADLESS=1 OF_FRAMES=2, no display) to exit status 0, drawing 2 frames and saving a
#     160x120 screen; and that its own checks can fail (a font that does not exist: status 1).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=installedRuntime.sh
source "$(dirname "${BASH_SOURCE[0]}")/installedRuntime.sh" installedHeaders "$@"

fail() { echo "FAILED: $*" >&2; exit 1; }
installed=$work/prefix/include/ofruntime
export PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
pc_line=$(pkg-config --cflags --libs ofruntime)
read -r -a pc_flags <<<"$pc_line"

# ---- The installed headers are the public ones -------------------------------------------------

# The public headers as the build globs them: the .h files in the include/ folder of each layer.
mapfile -t public < <(cd "$source" && find . -mindepth 3 -maxdepth 3 -path './*/include/*.h' \
  -printf '%f\n' | sort)
((${#public[@]} > 0)) || fail "no public headers under $source/*/include"
duplicates=$(printf '%s\n' "${public[@]}" | uniq -d)
[[ -z $duplicates ]] ||
  fail "public headers of the same name in two layers (installed side by side): $duplicates"
mapfile -t present < <(cd "$installed" && find . -mindepth 1 -printf '%P\n' | sort)
if ! difference=$(diff <(printf '%s\n' "${public[@]}") <(printf '%s\n' "${present[@]}")); then
  sed -n 's/^< /  missing from the install: /p; s/^> /  installed, not public: /p' \
    <<<"$difference" >&2
  fail "$installed does not hold exactly the public headers"
fi
echo "installed: exactly the ${#public[@]} public headers"

# ---- ofMain.h includes every public header -----------------------------------------------------

mapfile -t included < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' \
  "$installed/ofMain.h" | sort)
for header in "${public[@]}"; do
  [[ $header == ofMain.h ]] && continue
  printf '%s\n' "${included[@]}" | grep -qxF "$header" ||
    fail "ofMain.h does not include the public header $header"
done
for header in "${included[@]}"; do
  printf '%s\n' "${public[@]}" | grep -qxF "$header" ||
    fail "ofMain.h includes $header, which is not a public header"
done
echo "ofMain.h: includes all $((${#public[@]} - 1)) other public headers"

# ---- Internal headers cannot be included ------------------------------------------------------

# The internal headers: the .h files beside the sources of each layer (the folders with an
# include/ folder of their own).
mapfile -t internal < <(cd "$source" && for layer in */include; do
  find "${layer%/include}" -maxdepth 1 -name '*.h' -printf '%f\n'
done | sort)
((${#internal[@]} > 0)) || fail "no internal headers found beside the sources in $source"

# A sketch of ofMain.h and, when given, one internal header.
write_sketch() {
  {
    echo '#include "ofMain.h"'
    [[ -n ${2:-} ]] && echo "#include \"$2\""
    echo 'int main() { return ofGetWidth(); }'
  } >"$1"
}
# Whether the compiler's output in FILE says HEADER was not found, and says nothing else failed.
not_found_only() {
  grep -qF "$2: No such file or directory" "$1" && ! grep -vF "$2" "$1" | grep -q 'error:'
}

mkdir "$work/internal"
write_sketch "$work/internal/plain.cpp"
c++ -std=c++17 -fsyntax-only "$work/internal/plain.cpp" "${pc_flags[@]}" ||
  fail "a sketch of ofMain.h alone does not compile through pkg-config"
for header in "${internal[@]}"; do
  sketch=$work/internal/${header%.h}.cpp
  write_sketch "$sketch" "$header"
  if c++ -std=c++17 -fsyntax-only "$sketch" "${pc_flags[@]}" >"$sketch.log" 2>&1; then
    fail "a sketch including the internal header $header compiles through pkg-config"
  fi
  not_found_only "$sketch.log" "$header" ||
    { cat "$sketch.log" >&2; fail "including $header fails through pkg-config, not as a missing file"; }
done
echo "pkg-config: none of the ${#internal[@]} internal headers found (${internal[*]})"

# The same sketches, one target each, through the CMake package.
{
  echo 'cmake_minimum_required(VERSION 3.16)'
  echo 'project(internalHeaders LANGUAGES CXX)'
  echo 'find_package(ofruntime REQUIRED)'
  echo 'add_executable(plain plain.cpp)'
  echo 'target_link_libraries(plain PRIVATE of::runtime)'
  for header in "${internal[@]}"; do
    echo "add_executable(${header%.h} ${header%.h}.cpp)"
    echo "target_link_libraries(${header%.h} PRIVATE of::runtime)"
  done
} >"$work/internal/CMakeLists.txt"
cmake -S "$work/internal" -B "$work/internal/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/internal/build" --target plain >/dev/null ||
  fail "a sketch of ofMain.h alone does not build through the CMake package"
for header in "${internal[@]}"; do
  log=$work/internal/${header%.h}.cmake.log
  if cmake --build "$work/internal/build" --target "${header%.h}" >"$log" 2>&1; then
    fail "a sketch including the internal header $header builds through the CMake package"
  fi
  not_found_only "$log" "$header" ||
    { cat "$log" >&2; fail "including $header fails through the CMake package, not as a missing file"; }
done
echo "CMake package: none of the ${#internal[@]} internal headers found"

# ---- Every public header, from ofMain.h alone ---------------------------------------------------

sketch=$source/tests/sketches/publicApi.cpp
grep '#include "' "$sketch" | grep -qvxF '#include "ofMain.h"' &&
  fail "publicApi.cpp includes more of the runtime than ofMain.h"
c++ -std=c++17 -Wall -Wextra -Werror -o "$work/publicApi-pc" "$sketch" "${pc_flags[@]}"
echo "built with pkg-config: $work/publicApi-pc"
mkdir "$work/publicApi"
cp "$sketch" "$work/publicApi/"
cat >"$work/publicApi/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(publicApi LANGUAGES CXX)
find_package(ofruntime REQUIRED)
add_executable(publicApi publicApi.cpp)
target_compile_options(publicApi PRIVATE -Wall -Wextra -Werror)
target_link_libraries(publicApi PRIVATE of::runtime)
EOF
cmake -S "$work/publicApi" -B "$work/publicApi/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/publicApi/build" >/dev/null
echo "built with the CMake package: $work/publicApi/build/publicApi"

font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || true)
[[ -f $font ]] || font=""
# Runs BINARY headless for 2 frames, saving the screen to SHOT, with the font when there is one.
run_headless() {
  env -u DISPLAY OF_HEADLESS=1 OF_FRAMES=2 "$1" "$2" ${font:+"$font"}
}
for binary in "$work/publicApi-pc" "$work/publicApi/build/publicApi"; do
  shot=$binary.png
  status=0
  output=$(run_headless "$binary" "$shot") || status=$?
  echo "$output"
  ((status == 0)) || fail "$binary ended with status $status"
  grep -qxF 'publicApi: 2 frames drawn' <<<"$output" || fail "$binary did not draw 2 frames"
  [[ $(identify -format '%wx%h' "$shot") == 160x120 ]] || fail "$shot is not a 160x120 picture"
done
[[ -n $font ]] || echo "no TrueType font found: publicApi ran without TrueType text"

# Its checks are real: a font file that does not exist fails one of them.
status=0
output=$(env -u DISPLAY OF_HEADLESS=1 OF_FRAMES=2 "$work/publicApi-pc" "$work/shot.png" \
  "$work/no-such-font.ttf") || status=$?
((status == 1)) || fail "publicApi with a missing font ended with status $status, not 1"
grep -qF 'publicApi: FAILED ofTrueTypeFont::loadFont' <<<"$output" ||
  fail "publicApi with a missing font did not name the failed check: $output"
echo "publicApi with a missing font: status 1, the failed check named"
