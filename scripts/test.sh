#!/usr/bin/env bash
# Builds and runs every test:
#   1. all ctest tiers (unit, window, x11, wayland, eis, e2e: each one the
#      build registers, named in the step and the summary) in the developer
#      build (build-dev/),
#   2. the unit and window tiers again under AddressSanitizer + UBSan (build-asan/),
#   3. each libFuzzer target for a short run on its seed corpus (build-fuzz/, clang),
#   4. Windows: the cross-built program (scripts/build-windows.sh, which builds
#      the cross toolchain, Qt and OpenSSL into a per-machine cache the first
#      time: about half an hour on 2 cores), its Win32 tier and the program
#      end to end, both under Wine.
# Goes on after a failure so one run shows everything, and exits non-zero if
# anything failed. Needs no display: the X11 and end-to-end tests start their
# own Xvfb. Knobs: KIVO_JOBS (build jobs), KIVO_TEST_JOBS, KIVO_FUZZ_SECONDS,
# KIVO_WERROR (ON/OFF), KIVO_WINDOWS=OFF (leave out step 4, and say so).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

ncpu=$(nproc 2>/dev/null || echo 2)
jobs=${KIVO_JOBS:-$((ncpu > 8 ? 8 : ncpu))}
test_jobs=${KIVO_TEST_JOBS:-$((ncpu < 2 ? 2 : (ncpu > 8 ? 8 : ncpu)))}
fuzz_seconds=${KIVO_FUZZ_SECONDS:-20}
werror=${KIVO_WERROR:-ON}

# Never let a test reach the desktop of whoever runs this.
unset DISPLAY WAYLAND_DISPLAY

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

logs=$root/build-logs
mkdir -p "$logs"
rm -f "$logs"/*.log
failures=()
passed=0
failed=0

step() {
  local name=$1 t0=$SECONDS
  shift
  echo "==> $name"
  if "$@"; then
    echo "<== $name: ok ($((SECONDS - t0)) s)"
  else
    echo "<== $name: FAILED ($((SECONDS - t0)) s)"
    failures+=("$name")
    return 1
  fi
}

# Runs ctest, keeps its log, and adds its counts to the totals.
run_ctest() {
  local log=$1
  shift
  ctest "$@" --output-on-failure --no-tests=error </dev/null 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
  return "$rc"
}

# Runs a command with its output in a log, shown only when it fails.
quiet() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log"; return 1; }
}

# The tiers in the order they build on each other; others come after them.
known_tiers=(unit window x11 wayland eis e2e win32)

# The given names in that order, comma-separated.
in_tier_order() {
  local names=("$@") ordered=() t
  for t in "${known_tiers[@]}"; do
    printf '%s\n' "${names[@]}" | grep -qx "$t" && ordered+=("$t")
  done
  for t in "${names[@]}"; do
    printf '%s\n' "${known_tiers[@]}" | grep -qx "$t" || ordered+=("$t")
  done
  local IFS=,
  echo "${ordered[*]}" | sed 's/,/, /g'
}

# The tiers (ctest labels) a build has registered.
tier_names() {
  local labels=()
  mapfile -t labels < <(ctest --test-dir "$1" --print-labels 2>/dev/null |
    sed -n '/^All Labels:/,$ s/^  *\([A-Za-z0-9_]*\)$/\1/p')
  [ "${#labels[@]}" -gt 0 ] && in_tier_order "${labels[@]}"
}

# The tests of each tier in a ctest log, from its label summary:
# "unit 512, window 301, ...".
tier_counts() {
  local log=$1 lines=() t n out=()
  mapfile -t lines < <(sed -n -E 's/^([A-Za-z0-9_]+) += .*\(([0-9]+) tests?\)$/\1 \2/p' "$log")
  [ "${#lines[@]}" -gt 0 ] || return 0
  for t in $(in_tier_order "${lines[@]%% *}" | tr -d ,); do
    for n in "${lines[@]}"; do
      [ "${n%% *}" = "$t" ] && out+=("$n")
    done
  done
  local IFS=,
  echo "${out[*]}" | sed 's/,/, /g'
}

# Build targets of the given tiers, as the build system lists them.
tier_targets() {
  local dir=$1 pattern=$2
  cmake --build "$dir" --target help 2>/dev/null |
    sed -n -E "s/^(($pattern)_[A-Za-z0-9_]+): .*/\1/p" | grep -v '_autogen' | sort -u
}

step "install dependencies" bash scripts/install-deps.sh || exit 1

# 1. Developer build, every tier.
# The Win32 tier runs in step 4, not a second time from ctest here.
if step "configure build-dev" quiet "$logs/configure-dev.log" \
  cmake --preset dev -DKIVO_WERROR="$werror" -DKIVO_WIN32_TESTS=OFF; then
  # Keep going past a failed target, and test whatever did build.
  step "build build-dev" cmake --build build-dev -j "$jobs" -- --quiet -k 0
  dev_tiers=$(tier_names build-dev)
  step "ctest: every tier (${dev_tiers:-none registered})" \
    run_ctest "$logs/ctest-dev.log" --test-dir build-dev -j "$test_jobs" --timeout 300
fi

# 2. Unit and window tiers under AddressSanitizer + UndefinedBehaviorSanitizer.
if step "configure build-asan" quiet "$logs/configure-asan.log" cmake --preset asan; then
  mapfile -t asan_targets < <(tier_targets build-asan 'unit|window')
  if [ "${#asan_targets[@]}" -eq 0 ]; then
    echo "no unit or window test targets found"
    failures+=("asan: no test targets")
  else
    step "build build-asan (${#asan_targets[@]} test executables)" \
      cmake --build build-asan -j "$jobs" --target "${asan_targets[@]}" -- --quiet -k 0
    step "ctest under ASan+UBSan: unit, window" \
      run_ctest "$logs/ctest-asan.log" --test-dir build-asan -L '^(unit|window)$' \
      -j "$test_jobs" --timeout 600
  fi
fi

# 3. libFuzzer targets, a short run each on a copy of the seed corpus.
fuzz_run() {
  local name=$1 bin=$2 seeds=$3
  local corpus=build-fuzz/corpus/$name artifacts=build-fuzz/artifacts
  mkdir -p "$corpus" "$artifacts"
  if "$bin" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$corpus" "$seeds" >"$logs/fuzz-$name.log" 2>&1 </dev/null; then
    grep -E '^(#[0-9]+\s+DONE|Done [0-9]+ runs|stat::number_of_executed_units)' \
      "$logs/fuzz-$name.log" | tail -n 2
    passed=$((passed + 1))
  else
    tail -n 60 "$logs/fuzz-$name.log"
    failed=$((failed + 1))
    return 1
  fi
}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: cannot build the fuzz targets"
  failures+=("fuzz: no clang")
elif step "configure build-fuzz" quiet "$logs/configure-fuzz.log" cmake --preset fuzz; then
  if step "build build-fuzz" cmake --build build-fuzz -j "$jobs" --target kivo_fuzz_all -- --quiet; then
    shopt -s nullglob
    sources=(fuzz/fuzz_*.cpp)
    shopt -u nullglob
    [ "${#sources[@]}" -gt 0 ] || echo "no fuzz targets yet"
    for src in "${sources[@]}"; do
      target=$(basename "$src" .cpp)
      name=${target#fuzz_}
      if [ ! -d "fuzz/corpus/$name" ]; then
        echo "fuzz/corpus/$name is missing"
        failures+=("fuzz $name: no seed corpus")
        failed=$((failed + 1))
        continue
      fi
      step "fuzz $name for ${fuzz_seconds} s" fuzz_run "$name" "build-fuzz/fuzz/$target" "fuzz/corpus/$name"
    done
  fi
fi

# 4. Windows, under Wine on a private Xvfb and prefix.
wine_run() {
  local log=$1
  shift
  bash "${wine_driver:-tests/win32/run-under-wine.sh}" "$@" >"$log" 2>&1 </dev/null
  local rc=$?
  local line
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
  if [[ $line =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
    passed=$((passed + BASH_REMATCH[1]))
    failed=$((failed + BASH_REMATCH[2]))
  else
    failed=$((failed + 1))
  fi
  grep -E '^\[ (FAIL|  ok) \]|^run-(setup-)?under-wine|passed, [0-9]+ failed' "$log" | grep -v '^\[  ok  \]'
  [ "$rc" -eq 0 ] || { tail -n 60 "$log"; return 1; }
}

if [ "${KIVO_WINDOWS:-ON}" = OFF ]; then
  echo "==> Windows: left out (KIVO_WINDOWS=OFF): the Win32 tier and the Windows program are not tested"
elif [ ! -x /usr/lib/wine/wine64 ]; then
  echo "==> Windows: no /usr/lib/wine/wine64 (package wine64): the Win32 tier and the Windows program cannot run"
  failures+=("windows: no wine64")
else
  win_tests=$root/build-win32-tests
  if step "windows: toolchain, Qt, OpenSSL, program and dist/windows" \
    quiet "$logs/build-windows.log" env KIVO_JOBS="$ncpu" bash scripts/build-windows.sh; then
    if step "windows: the Win32 test programs" \
      quiet "$logs/build-win32-tests.log" env KIVO_WIN32_TESTS_DIR="$win_tests" \
      bash scripts/windows/build-win32-tests.sh; then
      step "windows: the Win32 tier under Wine" wine_run "$logs/wine-backend.log" "$win_tests"
      step "windows: the program end to end under Wine" \
        wine_run "$logs/wine-program.log" "$win_tests" --program "$root/dist/windows"
      # Builds the newer release it updates to, signed by a root of its own.
      wine_driver=tests/win32/run-setup-under-wine.sh step "windows: the setup and the update under Wine" \
        wine_run "$logs/wine-setup.log" "$win_tests"
    fi
  fi
fi

echo
echo "==== summary"
for log in "$logs/ctest-dev.log" "$logs/ctest-asan.log"; do
  [ -f "$log" ] || continue
  echo "$(basename "$log" .log): $(grep -E 'tests passed, [0-9]+ tests? failed out of' "$log" | tail -n 1)"
  counts=$(tier_counts "$log")
  [ -n "$counts" ] && echo "  by tier: $counts"
done
if [ "${#failures[@]}" -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[ "${#failures[@]}" -eq 0 ] && [ "$failed" -eq 0 ]
