#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer (ASan + UBSan) debug build and runs every test.
# Extra arguments go to ctest, for example: scripts/test.sh -R FrameworkTests
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages

# Unformatted code fails the run before anything is built.
scripts/format.sh --check

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLVANE_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" "$@")

# The mouse-script picking thread shares the scene with the user-interface thread: its tests, and
# two camera views feeding it, run once more under ThreadSanitizer, which fails them on any data race.
tsan=build/tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLVANE_TSAN=ON
cmake --build "$tsan" -j "$(nproc)" --target ScriptTests ViewPickingTests
(cd "$tsan" && TSAN_OPTIONS="halt_on_error=1" xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure -R "ScriptTests|ViewPickingTests")
