#!/usr/bin/env bash
# Cross-builds the Windows program on Debian 12.
#   1. installs Debian's mingw-w64 toolchain (posix threads),
#   2. builds Qt (Core, Gui, Widgets, Network) for Windows from Debian's own
#      qt6-base source, once per machine, into a per-user cache,
#   3. builds OpenSSL's libcrypto for Windows from Debian's openssl source,
#      once per machine, into the same cache (the installer signature check),
#   4. builds the program against both (build-windows/),
#   5. lays out dist/windows/ (exe, Qt and mingw runtime DLLs, plugins, data
#      files) and zips it.
# Options:
#   --qt-only      stop after stage 2 (the backend test tier needs no more)
#   --print-qt     print the Qt prefix (after building it if needed)
#   --layout-only  redo stage 5 from an existing build-windows/
# Knobs: KIVO_JOBS (build jobs), KIVO_QT_CACHE (cache folder), KIVO_DEBIAN_MIRROR,
# KIVO_QT_KEEP_BUILD=1 (keep Qt's source and build folders after success).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
source scripts/windows/common.sh

stage=all
case "${1:-}" in
  "") ;;
  --qt-only) stage=qt ;;
  --print-qt) stage=print ;;
  --layout-only) stage=layout ;;
  *) echo "usage: $0 [--qt-only|--print-qt|--layout-only]" >&2; exit 2 ;;
esac

if [ "$stage" != layout ]; then
  kivo_install_cross_toolchain
  if [ "$stage" = print ]; then
    kivo_build_qt >&2
    kivo_qt_prefix
    exit 0
  fi
  kivo_build_qt
  [ "$stage" = qt ] && exit 0
  kivo_build_openssl
  bash scripts/windows/build-program.sh
fi
bash scripts/windows/layout-dist.sh
