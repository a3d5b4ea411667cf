#!/usr/bin/env bash
# Stage 5 of scripts/build-windows.sh: dist/windows/ with the program, the
# DLLs it loads (Qt, its plugins, the mingw runtime) and its data files, and
# dist/kivo-autoclicker-<version>-windows-x64.zip of it. KIVO_DIST_DIR puts
# both elsewhere; KIVO_SIGNING=1 signs the program (sign-file.sh).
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

dist_root=${KIVO_DIST_DIR:-$root/dist}
dist=$dist_root/windows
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
# Signed after stripping, which would break the signature; before the zip.
if [ "${KIVO_SIGNING:-}" = 1 ]; then
  bash scripts/windows/sign-file.sh "$dist/kivo-autoclicker.exe"
fi

# The build's own version (project() or KIVO_VERSION_OVERRIDE).
version=$(head -n 1 "$build/kivo-version.txt" 2>/dev/null || true)
[ -n "$version" ] || version=$(sed -n 's/^project(KivoAutoClicker VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$dist_root/kivo-autoclicker-${version:-0}-windows-x64.zip
rm -f "$zip"
# CMake's own archiver: no zip package needed.
(cd "$dist_root" && cmake -E tar cf "$zip" --format=zip windows)
kivo_log "laid out $dist and $zip"
