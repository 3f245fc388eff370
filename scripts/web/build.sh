#!/usr/bin/env bash
# Builds the game for the browser: build/web/pawdash.{html,js,wasm,data}.
# The libraries come from scripts/web/build-deps.sh (run first, here too); the sounds are rendered
# by the synthesiser built for this machine (build/web-host), since the page cannot run it.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$WEB_ROOT"

bash scripts/web/build-deps.sh
web_setup_emscripten

# the host synthesiser: only its target, from a native configure without tests or benchmarks
host="$WEB_ROOT/build/web-host"
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAWDASH_TESTS=OFF -DPAWDASH_BENCH=OFF >/dev/null
fi
cmake --build "$host" --target pawdash_synth -j "$WEB_JOBS" >/dev/null

t0=$SECONDS
if [ ! -f build/web/CMakeCache.txt ]; then
  cmake --preset web >/dev/null
fi
cmake --build --preset web --target pawdash -j "$WEB_JOBS"
web_log "built build/web/pawdash.html in $((SECONDS - t0)) s"
ls -l build/web/pawdash.html build/web/pawdash.js build/web/pawdash.wasm build/web/pawdash.data >&2
