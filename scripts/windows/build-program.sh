#!/usr/bin/env bash
# Stage 4 of scripts/build-windows.sh: renders the icons on the host, then
# cross-builds the program into build-windows/ against the Windows Qt
# (as version KIVO_VERSION_OVERRIDE when that is set).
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
# Quiet unless it fails (Qt warns about the runtime folder on every start).
render() { "$tools/kivo-svg-render" "$@" 2>"$out/render.log" || { cat "$out/render.log" >&2; return 1; }; }
render ico data/icons/kivo-autoclicker.svg "$out/icons/kivo-autoclicker.ico" 16 20 24 32 40 48 64 128 256
# Each picture at the size the window shows it (name.png) and twice that for
# 200 % displays (name@2x.png, which Qt picks by itself).
size_of() {
  case "$1" in
    play* | stop* | setting*) echo 16 16 ;;   # button and tray icons
    update-icon) echo 70 70 ;;                # the update dialog's picture
    kivo-autoclicker) echo 32 32 ;;           # the window icon
    check*) echo 14 14 ;;                     # check box indicators
    arrow-*) echo 8 5 ;;                      # spin box and combo box arrows
    *) return 1 ;;
  esac
}
for svg in data/icons/*.svg data/style/*.svg; do
  name=$(basename "$svg" .svg)
  read -r w h < <(size_of "$name") || { kivo_log "no rendering size for $svg"; exit 1; }
  render png "$svg" "$out/icons/$name.png" "$w" "$h"
  render png "$svg" "$out/icons/$name@2x.png" $((w * 2)) $((h * 2))
done

prefix=$(kivo_qt_prefix)
openssl=$(kivo_openssl_prefix) || { kivo_log "no OpenSSL for Windows yet"; exit 1; }
# The cached Qt remembers the toolchain file of the tree that built it, which
# may be gone: this tree's own is named each time.
if [ ! -f "$out/build.ninja" ]; then
  "$prefix/bin/qt-cmake" -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$KIVO_TOOLCHAIN_FILE" \
    -DKIVO_WINDOWS_ICON="$out/icons/kivo-autoclicker.ico" -DKIVO_WINDOWS_PNG_DIR="$out/icons" \
    -DOPENSSL_INCLUDE_DIR="$openssl/include" -DLIB_EAY="$openssl/lib/libcrypto.a" \
    -DSSL_EAY="$openssl/lib/libssl.a" -DKIVO_VERSION_OVERRIDE="${KIVO_VERSION_OVERRIDE:-}" \
    >"$out/configure.log" 2>&1 || {
    tail -n 40 "$out/configure.log" >&2
    kivo_log "the program does not cross-build yet (log: $out/configure.log)"
    exit 1
  }
fi
# Another version asked for than the tree was made for: configured again, so
# only what the version reaches is rebuilt.
override=$(sed -n 's/^KIVO_VERSION_OVERRIDE:[A-Z]*=//p' "$out/CMakeCache.txt")
if [ "$override" != "${KIVO_VERSION_OVERRIDE:-}" ]; then
  cmake "$out" -DKIVO_VERSION_OVERRIDE="${KIVO_VERSION_OVERRIDE:-}" >"$out/configure.log" 2>&1 ||
    { tail -n 40 "$out/configure.log" >&2; exit 1; }
fi
cmake --build "$out" --parallel "$KIVO_JOBS" --target kivo-autoclicker
