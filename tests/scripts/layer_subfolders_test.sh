#!/usr/bin/env bash
# The build's reading of the layer list (cmake/ProjectOptions.cmake) on a fixture project: sub-folders
# that the list names but that do not exist yet are accepted (a layer's sub-folders are listed before
# their code arrives), the library builds from those that exist, and a source in a sub-folder the list
# does not name still stops the configuration.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

make_project() {
  rm -rf "$work/project" "$work/build"
  mkdir -p "$work/project/scripts" "$work/project/cmake" "$work/project/lib/first" "$work/project/lib/third"
  cp "$root/cmake/ProjectOptions.cmake" "$work/project/cmake/"
  printf '# fixture\nlib  first second third fourth\n' > "$work/project/scripts/layers.txt"
  cat > "$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(LayerFixture LANGUAGES CXX)
include(cmake/ProjectOptions.cmake)
add_subdirectory(lib)
CMAKE
  echo 'rq_library(lib)' > "$work/project/lib/CMakeLists.txt"
  echo 'int First() { return 1; }' > "$work/project/lib/first/First.cpp"
  echo 'int Third() { return 3; }' > "$work/project/lib/third/Third.cpp"
}

# expect <name> <configure exit code: 0 or non-zero> [text the output must hold]
expect() {
  local name="$1" wanted="$2" text="${3:-}" out rc
  out="$(cmake -S "$work/project" -B "$work/build" -G Ninja 2>&1 && cmake --build "$work/build" 2>&1)"
  rc=$?
  if { [ "$wanted" -eq 0 ] && [ "$rc" -ne 0 ]; } || { [ "$wanted" -ne 0 ] && [ "$rc" -eq 0 ]; } ||
     { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL $name: exit $rc; output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

make_project
expect "listed sub-folders that do not exist yet" 0
if [ -f "$work/build/lib/liblib.a" ] && nm "$work/build/lib/liblib.a" | grep -q Third; then
  echo "ok   the library holds the existing sub-folders' code"
else
  echo "FAIL the library lacks the existing sub-folders' code"
  failures=$((failures + 1))
fi

make_project
mkdir -p "$work/project/lib/stray"
echo 'int Stray() { return 0; }' > "$work/project/lib/stray/Stray.cpp"
expect "a source in an unlisted sub-folder" 1 "Stray.cpp: the sub-folder stray is"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
