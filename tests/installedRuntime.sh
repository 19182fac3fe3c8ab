# Usage: source tests/installedRuntime.sh NAME BUILD_DIR SOURCE_DIR
# The start the tests of the installed runtime share (installedExample.sh, installedHeaders.sh,
# sketchTestWorkflow.sh, which pass their name and their own two arguments): checks the
# arguments, sets build and source, makes the work folder $work (removed at exit) and installs the
# runtime from BUILD_DIR into $work/prefix.
# shellcheck shell=bash disable=SC2034  # sets variables for the script that sources it
(($# == 3)) || { echo "usage: tests/${1:-installedRuntime}.sh BUILD_DIR SOURCE_DIR" >&2; exit 2; }
build=$2
source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; echo "cannot install the runtime from $build" >&2; exit 1; }
