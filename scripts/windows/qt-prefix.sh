#!/usr/bin/env bash
# Prints the cross-built Qt's prefix and succeeds when the Windows build of
# Qt is complete on this machine; installs and builds nothing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
source scripts/windows/common.sh
command -v "$KIVO_MINGW-g++-posix" >/dev/null 2>&1 || exit 1
kivo_qt_ready || exit 1
kivo_qt_prefix
