#!/usr/bin/env bash
# Runs the Win32 backend's tests under Wine: a private Xvfb, a private Wine
# prefix and temporary folder, the test program built by
# scripts/windows/build-win32-tests.sh, and afterwards a look at the
# registry that Wine wrote to disk. Prints "N passed, N failed" last.
#   tests/win32/run-under-wine.sh [test build folder] [--only group,...]
# With --program, runs the whole program's tests instead, against the
# laid-out program in DIST (scripts/build-windows.sh's dist/windows):
#   tests/win32/run-under-wine.sh <test build folder> --program DIST [--only ...]
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
tests=${1:-$root/build-win32-tests}
shift || true
program=
if [ "${1:-}" = --program ]; then
  program=$2
  shift 2
fi
test_exe=kivo-win32-backend-tests.exe
[ -n "$program" ] && test_exe=kivo-win32-program-tests.exe
source tests/win32/wine-session.sh
screen_w=1024
screen_h=768

for need in "$wine" "$wineserver" "$tests/$test_exe" "$tests/kivo-mouse-watcher.exe" \
  "$tests/kivo-input-sender.exe" \
  ${program:+"$program/kivo-autoclicker.exe"}; do
  if [ ! -e "$need" ]; then
    echo "run-under-wine: missing $need (scripts/install-deps.sh, scripts/windows/build-win32-tests.sh)"
    echo "0 passed, 1 failed"
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kivo-wine.XXXXXX")
cleanup() {
  wine_session_end "$work"
  rm -rf "$work"
}
trap cleanup EXIT

t0=$SECONDS
if ! wine_session_start "$work" "$screen_w" "$screen_h"; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "run-under-wine: prefix ready in $((SECONDS - t0)) s on $DISPLAY"

# The programs run from a copy inside the prefix's drive, so their logs stay
# in this run's folder.
cp -r "$tests/." "$work/bin/" 2>/dev/null || { mkdir -p "$work/bin" && cp -r "$tests/." "$work/bin/"; }
rm -f "$work/bin/"*.log
args=(--screen "${screen_w}x${screen_h}")
if [ -z "$program" ]; then
  # Signed on this host as the vendor signs: a real program of ours (the
  # watcher) stands in for the installer.
  mkdir -p "$work/bin/signature"
  cp "$tests/kivo-mouse-watcher.exe" "$work/bin/signature/plain32.exe"
  cp "$tests/kivo-mouse-watcher.exe" "$work/bin/signature/plain64.exe"
  if ! bash tests/unit/signature/make-fixtures.sh "$work/bin/signature" "$(date +%s)"; then
    tail -n 20 "$work/bin/signature/make-fixtures.log"
    echo "run-under-wine: cannot make the signed files (openssl, osslsigncode)"
    echo "0 passed, 1 failed"
    exit 1
  fi
fi
if [ -n "$program" ]; then
  cp -r "$program/." "$work/program/" 2>/dev/null ||
    { mkdir -p "$work/program" && cp -r "$program/." "$work/program/"; }
  # Wine's drive Z: is the Unix root.
  program_path="Z:$work/program/kivo-autoclicker.exe"
  args+=(--program "${program_path//\//\\}")
fi
timeout 600 "$wine" "$work/bin/$test_exe" "${args[@]}" "$@" \
  >"$work/tests.log" 2>&1 </dev/null
rc=$?
cat "$work/tests.log"
summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$work/tests.log" | tail -n 1)
passed=0
failed=1
if [[ $summary =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
  passed=${BASH_REMATCH[1]}
  failed=${BASH_REMATCH[2]}
  [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
else
  echo "run-under-wine: the test program ended (status $rc) without its summary"
fi

# The registry reaches disk when wineserver ends, which it does by itself a
# few seconds after its last program: wait for that (a kill could come
# before the registry is saved).
if [ -z "$program" ] && { [ -z "${1:-}" ] || [[ ${2:-} == *userstore* ]]; }; then
  if ! timeout 60 "$wineserver" -w; then
    echo "run-under-wine: wineserver still runs 60 s after the tests"
  fi
  if grep -q 'Kivo Auto Clicker Test' "$WINEPREFIX/user.reg" 2>/dev/null &&
     grep -q '"Written"="by the backend"' "$WINEPREFIX/user.reg"; then
    echo "[  ok  ] driver: the backend's registry value is in user.reg"
    passed=$((passed + 1))
  else
    echo "[ FAIL ] driver: the backend's registry value is not in user.reg"
    failed=$((failed + 1))
  fi
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
