#!/usr/bin/env bash
# Renders the main window offscreen in its style and saves it as
# docs/screenshot.png (the README shows it). The picture comes from the look
# test of the window tier, which draws the window with the fake platform, so
# no display and no real hotkeys are involved. Knobs: KIVO_BUILD_DIR
# (default build-shot/), KIVO_JOBS.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
bash scripts/install-deps.sh

build=${KIVO_BUILD_DIR:-$root/build-shot}
ncpu=$(nproc 2>/dev/null || echo 2)
jobs=${KIVO_JOBS:-$((ncpu > 8 ? 8 : ncpu))}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target window_look -j "$jobs"

unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$root/docs"
# A fixed font and scale, so the picture only changes when the window does.
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 QT_FONT_DPI=96 QT_LOGGING_RULES='qt.core.qobject.connect=false' \
  KIVO_SCREENSHOT="$root/docs/screenshot.png" \
  "$build/tests/window_look" --gtest_filter='TStyleTest.TheWindowIsDarkAndTheLinkKeepsItsGreen' >/dev/null
echo "screenshot: $root/docs/screenshot.png"
