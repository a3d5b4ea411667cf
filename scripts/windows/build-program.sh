#!/usr/bin/env bash
# Stage 3 of scripts/build-windows.sh: renders the icons on the host, then
# cross-builds the program into build-windows/ against the Windows Qt.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
source scripts/windows/common.sh

out=$root/build-windows
tools=$out/host-tools
mkdir -p "$out/icons"

# The host's Qt Svg renders what the Windows Qt (without Svg) cannot.
kivo_apt_install qt6-svg-dev
cmake -S scripts/windows/svg-render -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$out/host-tools.log" 2>&1 ||
  { cat "$out/host-tools.log" >&2; exit 1; }
cmake --build "$tools" >>"$out/host-tools.log" 2>&1 || { cat "$out/host-tools.log" >&2; exit 1; }
render=$tools/kivo-svg-render
"$render" ico data/icons/kivo-autoclicker.svg "$out/icons/kivo-autoclicker.ico" 16 20 24 32 40 48 64 128 256
for svg in data/icons/*.svg data/style/*.svg; do
  name=$(basename "$svg" .svg)
  # Twice the largest size the window shows them at, for 200 % displays.
  "$render" png "$svg" "$out/icons/$name.png" 64 64
done

prefix=$(kivo_qt_prefix)
if [ ! -f "$out/build.ninja" ]; then
  "$prefix/bin/qt-cmake" -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKIVO_WINDOWS_ICON="$out/icons/kivo-autoclicker.ico" -DKIVO_WINDOWS_PNG_DIR="$out/icons" \
    >"$out/configure.log" 2>&1 || {
    tail -n 40 "$out/configure.log" >&2
    kivo_log "the program does not cross-build yet (log: $out/configure.log)"
    exit 1
  }
fi
cmake --build "$out" --parallel "$KIVO_JOBS" --target kivo-autoclicker
