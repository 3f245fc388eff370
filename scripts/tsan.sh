#!/usr/bin/env bash
# Builds the main-thread queue, advert, rewarded-video, save store, picture worker and main-thread
# check tests with ThreadSanitizer (and the main-thread checks on) and runs them (the scene pictures
# test beside the preload test makes its pictures on the main thread, so it is left out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target pawdash_thread_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" ./build/tsan/tests/pawdash_thread_tests \
    --gtest_filter=-ScenePictures.*
