#!/usr/bin/env bash
# Builds everything (release) and runs every test. PAWDASH_WERROR=ON makes every warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release -DPAWDASH_WERROR="${PAWDASH_WERROR:-OFF}" >/dev/null
cmake --build --preset release
ctest --preset release
