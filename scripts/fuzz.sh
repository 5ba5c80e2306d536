#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz and runs one target, or every target in turn, for a number of seconds or of
# executions each. An input that runs longer than a second counts as a hang. Each
# target starts from its seed corpus; what it finds new is kept in build/fuzz/corpus/TARGET, and a
# crashing input is written to build/fuzz/crashes/TARGET.
set -uo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'USAGE'
Usage: scripts/fuzz.sh [--runs N] [TARGET] [SECONDS]
Builds the fuzzing targets with clang in build/fuzz and runs TARGET (all of them, one after the
other, when TARGET is "all" or left out) for SECONDS seconds each (60 when left out), or, with
--runs, until N inputs have been executed (SECONDS then bounds each target, no bound when left out).
Targets: cob image script wave sound container archive config elf project clipboard
The run fails when a target finds an input that crashes it, leaks, or runs longer than a second
(FUZZ_TIMEOUT=N seconds instead, for a machine so busy that a second of wall time is not enough).
USAGE
}

targets=(cob image script wave sound container archive config elf project clipboard)
target=all
seconds=
runs=
if [ $# -ge 2 ] && [ "$1" = "--runs" ]; then
    runs=$2
    shift 2
    if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
        echo "fuzz.sh: N must be a positive whole number, not '$runs'" >&2
        usage >&2
        exit 2
    fi
fi
if [ $# -ge 1 ] && { [ "$1" = "--help" ] || [ "$1" = "-h" ]; }; then
    usage
    exit 0
fi
if [ $# -gt 2 ]; then
    usage >&2
    exit 2
fi
[ $# -ge 1 ] && target=$1
[ $# -ge 2 ] && seconds=$2
[ -z "$seconds" ] && [ -z "$runs" ] && seconds=60
if [ "$target" != all ] && [[ ! " ${targets[*]} " =~ " $target " ]]; then
    echo "fuzz.sh: unknown target '$target'" >&2
    usage >&2
    exit 2
fi
if [ -n "$seconds" ] && ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: SECONDS must be a positive whole number, not '$seconds'" >&2
    usage >&2
    exit 2
fi
[ "$target" = all ] || targets=("$target")

build=build/fuzz
root=$PWD

# For each target: the fuzzing program, the build target writing its seeds (or -), and its seed folder.
program_of() {
    case $1 in
        cob) echo "CobReaderFuzzer CobCorpus $build/tests/cob-corpus" ;;
        image) echo "ImageFuzzer ImageCorpus $build/tests/image-corpus" ;;
        script) echo "ScriptFuzzer - tests/core/fuzz/corpus" ;;
        wave) echo "WaveFuzzer WaveCorpus $build/tests/wave-corpus" ;;
        sound) echo "SoundConvertFuzzer SoundCorpus $build/tests/sound-corpus" ;;
        container) echo "ContainerFuzzer FilesCorpus $build/tests/container-corpus" ;;
        archive) echo "ArchiveFuzzer FilesCorpus $build/tests/archive-corpus" ;;
        config) echo "ConfigFuzzer - tests/framework/fuzz/corpus" ;;
        elf) echo "ElfFuzzer ElfCorpus $build/tests/elf-corpus" ;;
        project) echo "ProjectFuzzer ProjectCorpus $build/tests/project-corpus" ;;
        clipboard) echo "ClipboardFuzzer ClipboardCorpus $build/tests/clipboard-corpus" ;;
    esac
}

build_targets=()
for name in "${targets[@]}"; do
    read -r program corpus _ <<<"$(program_of "$name")"
    build_targets+=("$program")
    [ "$corpus" = - ] || build_targets+=("$corpus")
done

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVANE_FUZZ=ON \
    -DSOLVANE_SANITIZE=ON || exit 1
cmake --build "$build" -j 2 --target "${build_targets[@]}" || exit 1

export SOLVANE_APP_DIR=$root/$build/app
export TARN_TRACE=0
export ALSOFT_DRIVERS=none
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for name in "${targets[@]}"; do
    read -r program _ seeds <<<"$(program_of "$name")"
    executable=$(find "$build" -type f -name "$program" -perm -u+x | head -n 1)
    if [ -z "$executable" ]; then
        echo "fuzz.sh: the program $program was not built" >&2
        failed+=("$name")
        continue
    fi
    corpus=$build/corpus/$name
    crashes=$build/crashes/$name
    mkdir -p "$corpus" "$crashes"
    options=(-timeout="${FUZZ_TIMEOUT:-1}" -artifact_prefix="$crashes/" -print_final_stats=1)
    [ -n "$seconds" ] && options+=(-max_total_time="$seconds")
    [ -n "$runs" ] && options+=(-runs="$runs")
    [ "$name" = script ] && options+=(-dict=tests/core/fuzz/script.dict)
    echo "== Fuzzing $name${seconds:+ for $seconds s}${runs:+ for $runs executions} (new inputs in $corpus)"
    "$executable" "${options[@]}" "$corpus" "$seeds" || failed+=("$name")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: a crash or failure in: ${failed[*]} (inputs in $build/crashes)" >&2
    exit 1
fi
echo "fuzz.sh: no crash in: ${targets[*]}"
