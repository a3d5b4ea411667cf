#!/usr/bin/env bash
# Cross-builds the Windows program on Debian 12.
#   1. installs Debian's mingw-w64 toolchain (posix threads),
#   2. builds Qt (Core, Gui, Widgets, Network) for Windows from Debian's own
#      qt6-base source, once per machine, into a per-user cache,
#   3. builds OpenSSL's libcrypto for Windows from Debian's openssl source,
#      once per machine, into the same cache (the installer signature check),
#   4. builds the program against both (build-windows/),
#   5. lays out dist/windows/ (exe, Qt and mingw runtime DLLs, plugins, data
#      files) and zips it (the portable form),
#   6. makes the setup, dist/kivo-autoclicker-<version>-setup.exe, with NSIS.
# With a signer (scripts/windows/sign-file.sh: KIVO_SIGN_KEY + KIVO_SIGN_CERT,
# or KIVO_SIGN_PKCS12; KIVO_SIGN_PASSWORD_FILE, KIVO_SIGN_TIMESTAMP) the
# program, the setup and its uninstaller are signed; without, all unsigned.
# Options:
#   --qt-only      stop after stage 2 (the backend test tier needs no more)
#   --print-qt     print the Qt prefix (after building it if needed)
#   --layout-only  redo stages 5 and 6 from an existing build-windows/
# Knobs: KIVO_JOBS (build jobs), KIVO_QT_CACHE (cache folder), KIVO_DEBIAN_MIRROR,
# KIVO_QT_KEEP_BUILD=1 (keep Qt's source and build folders after success),
# KIVO_VERSION_OVERRIDE=major.minor (build as that version: the update
# tests' newer release), KIVO_DIST_DIR (instead of dist/).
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

# Whether the program and setup get signed, said once; incomplete settings
# stop the build before the program is built.
check_signing() {
  signing=0
  status=0
  bash scripts/windows/sign-file.sh --status >&2 || status=$?
  case $status in
    0) signing=1 ;;
    10) ;;
    *) exit 1 ;;
  esac
  export KIVO_SIGNING=$signing
}

if [ "$stage" != layout ]; then
  kivo_install_cross_toolchain
  if [ "$stage" = print ]; then
    kivo_build_qt >&2
    kivo_qt_prefix
    exit 0
  fi
  kivo_build_qt
  [ "$stage" = qt ] && exit 0
  check_signing
  kivo_build_openssl
  bash scripts/windows/build-program.sh
else
  check_signing
fi
bash scripts/windows/layout-dist.sh
bash scripts/windows/build-setup.sh
