#!/usr/bin/env bash
# Installs the dependencies, builds the program (optimised, into build/) and runs it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc 2>/dev/null || echo 2)
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
exec build/src/app/kivo-autoclicker "$@"
