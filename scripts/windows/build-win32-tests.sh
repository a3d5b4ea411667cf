#!/usr/bin/env bash
# Cross-builds the Win32 backend's test programs (tests/win32) into
# build-win32-tests/, with the Qt and mingw DLLs beside them, ready to run
# under Wine. Builds the cross toolchain, Qt and OpenSSL first when needed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
source scripts/windows/common.sh

out=${KIVO_WIN32_TESTS_DIR:-$root/build-win32-tests}
kivo_install_cross_toolchain
kivo_build_qt
kivo_build_openssl
prefix=$(kivo_qt_prefix)
openssl=$(kivo_openssl_prefix)
# The cached Qt remembers the toolchain file of the tree that built it, which
# may be gone: this tree's own is named each time.
if [ ! -f "$out/build.ninja" ]; then
  mkdir -p "$out"
  "$prefix/bin/qt-cmake" -S tests/win32 -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$KIVO_TOOLCHAIN_FILE" \
    -DOPENSSL_INCLUDE_DIR="$openssl/include" -DLIB_EAY="$openssl/lib/libcrypto.a" \
    -DSSL_EAY="$openssl/lib/libssl.a" \
    >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; exit 1; }
fi
cmake --build "$out" --parallel "$KIVO_JOBS"
kivo_copy_runtime "$out" Core Gui Widgets
