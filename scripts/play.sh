#!/usr/bin/env bash
# Builds pawdash (release) and starts it. Extra arguments go to the game (see docs/automation.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pawdash
exec ./build/release/pawdash "$@"
