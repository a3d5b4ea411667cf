#!/usr/bin/env bash
# Runs a Win32 benchmark under Wine on a private Xvfb and Wine prefix, from
# the test tier's build (scripts/windows/build-win32-tests.sh), RUNS times in
# the one Wine session (each run a fresh process). Prints figures only.
#   bench/win32/run-under-wine.sh [build folder] [runs] [benchmark] [arguments...]
# bench_program_first_click_wine gets the laid-out program
# (scripts/build-windows.sh's dist/windows, or KIVO_WIN32_DIST) as its first
# argument.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=${1:-$PWD/build-win32-tests}
runs=${2:-5}
name=${3:-bench_first_click_wine}
shift 3 2>/dev/null || shift $#
source tests/win32/wine-session.sh

exe=$build/bench-win32/$name.exe
[ -e "$exe" ] || { echo "no $exe (scripts/windows/build-win32-tests.sh)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kivo-wine-bench.XXXXXX")
trap 'wine_session_end "$work"; rm -rf "$work"' EXIT
wine_session_start "$work" 1024 768 || exit 1
mkdir -p "$work/bin"
cp "$exe" "$build"/*.dll "$work/bin/"
[ -d "$build/platforms" ] && cp -r "$build/platforms" "$work/bin/"
args=("$@")
if [ "$name" = bench_program_first_click_wine ]; then
  dist=${KIVO_WIN32_DIST:-$PWD/dist/windows}
  [ -e "$dist/kivo-autoclicker.exe" ] || { echo "no $dist/kivo-autoclicker.exe (scripts/build-windows.sh)"; exit 1; }
  cp -r "$dist" "$work/program"
  program_path="Z:$work/program/kivo-autoclicker.exe"
  args=("${program_path//\//\\}" "$@")
fi
for run in $(seq "$runs"); do
  echo "== run $run of $name"
  timeout 600 "$wine" "$work/bin/$name.exe" "${args[@]}" >"$work/run.log" 2>&1 </dev/null
  cat "$work/run.log"
done
