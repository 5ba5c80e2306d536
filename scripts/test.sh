#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer (ASan + UBSan) debug build and runs every test,
# then every test once more in the optimised release build users get from scripts/run.sh, then the
# threaded tests under ThreadSanitizer. Every stage runs even when one before it failed; the run
# fails when any stage did, and says which.
# Extra arguments go to the ctest of the sanitizer and release stages, for example:
# scripts/test.sh -R FrameworkTests
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages || exit 1

# Unformatted code fails the run before anything is built.
scripts/format.sh --check || exit 1

failed=()

build=build/test
if cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLVANE_SANITIZE=ON &&
    cmake --build "$build" -j "$(nproc)"; then
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    (cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" "$@") ||
        failed+=("the tests under AddressSanitizer")
else
    failed+=("the AddressSanitizer build")
fi

# The release build is what users run: optimisation changes timing and makes use of undefined
# behaviour that the debug build lets pass, so the whole suite runs there too. It shares its build
# folder with scripts/run.sh.
release=build/release
if cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLVANE_TESTS=ON &&
    cmake --build "$release" -j "$(nproc)"; then
    (cd "$release" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" "$@") ||
        failed+=("the tests of the release build")
else
    failed+=("the release build")
fi

# The mouse-script picking thread shares the scene with the user-interface thread: its tests, and
# two camera views feeding it, run once more under ThreadSanitizer, which fails them on any data race.
tsan=build/tsan
if cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLVANE_TSAN=ON &&
    cmake --build "$tsan" -j "$(nproc)" --target ScriptTests ViewPickingTests; then
    (cd "$tsan" && TSAN_OPTIONS="halt_on_error=1" xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --output-on-failure -R "ScriptTests|ViewPickingTests") ||
        failed+=("the tests under ThreadSanitizer")
else
    failed+=("the ThreadSanitizer build")
fi

if [ ${#failed[@]} -ne 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "All stages passed."
