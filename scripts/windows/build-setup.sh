#!/usr/bin/env bash
# Stage 6 of scripts/build-windows.sh: the setup program,
# dist/kivo-autoclicker-<version>-setup.exe, made with Debian's NSIS from
# the laid-out program (dist/windows) and signed like it when a signer is
# given (scripts/windows/sign-file.sh).
# Knobs: KIVO_WINDOWS_BUILD (the build folder), KIVO_DIST_DIR (where the
# laid-out program is and the setup goes: its windows/ folder and itself),
# KIVO_SETUP_COMPRESSOR (lzma, the default and smallest, or the quicker
# bzip2 or zlib: about 45, 9 and 13 s for the whole folder on a busy machine).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
source scripts/windows/common.sh

build=${KIVO_WINDOWS_BUILD:-$root/build-windows}
dist_root=${KIVO_DIST_DIR:-$root/dist}
dist=$dist_root/windows
[ -f "$dist/kivo-autoclicker.exe" ] || { kivo_log "no laid-out program in $dist"; exit 1; }
for need in "$build/setup-defines.nsh" "$build/kivo-version.txt" "$build/icons/kivo-autoclicker.ico"; do
  [ -f "$need" ] || { kivo_log "no $need (scripts/windows/build-program.sh)"; exit 1; }
done
kivo_apt_install nsis python3

version=$(head -n 1 "$build/kivo-version.txt")
setup=$dist_root/kivo-autoclicker-$version-setup.exe
work=$build/setup
rm -rf "$work"
mkdir -p "$work"

# What the program says, the setup says: from the translation table it ships.
python3 scripts/windows/setup/nsis-strings.py "$dist/transl.dt" "$work/languages.nsh"

# Every file of the folder, and the lines that take exactly those away again
# (the deepest folders first, each only once it is empty).
{
  (cd "$dist" && find . -type d | sort) | while read -r dir; do
    rel=${dir#.}
    rel=${rel#/}
    echo "SetOutPath \"\$INSTDIR${rel:+\\${rel//\//\\}}\""
    find "$dist/$rel" -maxdepth 1 -type f | sort | while read -r file; do
      echo "File \"$file\""
    done
  done
} >"$work/install-files.nsh"
{
  (cd "$dist" && find . -type f | sort) | while read -r file; do
    rel=${file#./}
    echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
  done
  (cd "$dist" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    rel=${dir#./}
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done
} >"$work/uninstall-files.nsh"

defines=(
  -DKIVO_DEFINES="$build/setup-defines.nsh"
  -DKIVO_LANGUAGES="$work/languages.nsh"
  -DKIVO_INSTALL_FILES="$work/install-files.nsh"
  -DKIVO_UNINSTALL_FILES="$work/uninstall-files.nsh"
  -DKIVO_ICON="$build/icons/kivo-autoclicker.ico"
  -DKIVO_OUTFILE="$setup"
  -DKIVO_COMPRESSOR="${KIVO_SETUP_COMPRESSOR:-lzma}"
)
if [ "${KIVO_SIGNING:-}" = 1 ]; then
  defines+=(-DKIVO_SIGN="bash $root/scripts/windows/sign-file.sh")
fi
rm -f "$setup"
t0=$(date +%s.%N)
if ! makensis -V2 -INPUTCHARSET UTF8 "${defines[@]}" scripts/windows/setup/kivo-setup.nsi \
  >"$work/makensis.log" 2>&1; then
  tail -n 40 "$work/makensis.log" >&2
  kivo_log "makensis failed (log: $work/makensis.log)"
  exit 1
fi
t1=$(date +%s.%N)
kivo_log "made $setup in $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }') s"
