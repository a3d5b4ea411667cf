#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and runs each of them; they
# print figures and judge nothing. Pass benchmark names (bench_click_timing)
# to run only those. Needs no display: X benchmarks start their own Xvfb.
# The Win32 benchmarks build with the Win32 test tier and run under Wine:
# bench/win32/run-under-wine.sh.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
ncpu=$(nproc 2>/dev/null || echo 2)
jobs=${KIVO_JOBS:-$((ncpu > 8 ? 8 : ncpu))}
unset DISPLAY WAYLAND_DISPLAY

bash scripts/install-deps.sh || exit 1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --preset bench >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build build-bench -j "$jobs" --target kivo_bench_all || exit 1

if [ "$#" -gt 0 ]; then
  benches=("$@")
else
  mapfile -t benches < <(find build-bench/bench -maxdepth 1 -type f -name 'bench_*' -perm -u+x -printf '%f\n' | sort)
fi
status=0
for name in "${benches[@]}"; do
  echo "==== $name"
  if ! "build-bench/bench/$name" </dev/null; then
    echo "$name exited with an error"
    status=1
  fi
  echo
done
exit "$status"
