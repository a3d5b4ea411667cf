#!/usr/bin/env bash
# Stage 4 of scripts/build-windows.sh: dist/windows/ with the program, the
# DLLs it loads (Qt, its plugins, the mingw runtime) and its data files, and
# dist/kivo-autoclicker-<version>-windows-x64.zip of it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
source scripts/windows/common.sh

build=${KIVO_WINDOWS_BUILD:-$root/build-windows}
exe=$build/kivo-autoclicker.exe
[ -f "$exe" ] || exe=$(find "$build" -name kivo-autoclicker.exe -print -quit 2>/dev/null || true)
[ -n "$exe" ] && [ -f "$exe" ] || { kivo_log "no kivo-autoclicker.exe in $build"; exit 1; }
vendor=$build/vendor.ini
[ -f "$vendor" ] || { kivo_log "no configured vendor.ini in $build"; exit 1; }

dist=$root/dist/windows
rm -rf "$dist"
mkdir -p "$dist"
cp "$exe" "$dist/"
cp data/transl.dt "$vendor" "$dist/"
kivo_copy_runtime "$dist" Core Gui Widgets Network
# Every DLL of ours or of the toolchain that the program imports is there
# (the rest are Windows' own).
missing=$("$KIVO_MINGW-objdump" -p "$dist/kivo-autoclicker.exe" | sed -n 's/^\s*DLL Name: //p' |
  while read -r dll; do
    case "$dll" in
      Qt6*.dll | lib*.dll) [ -f "$dist/$dll" ] || echo "$dll" ;;
    esac
  done)
[ -z "$missing" ] || { kivo_log "DLLs not laid out: $missing"; exit 1; }
"$KIVO_MINGW-strip" --strip-unneeded "$dist/kivo-autoclicker.exe"

version=$(sed -n 's/^project(KivoAutoClicker VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$root/dist/kivo-autoclicker-${version:-0}-windows-x64.zip
rm -f "$zip"
# CMake's own archiver: no zip package needed.
(cd "$root/dist" && cmake -E tar cf "$zip" --format=zip windows)
kivo_log "laid out $dist and $zip"
