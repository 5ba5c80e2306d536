#!/usr/bin/env bash
# The authoring program's launch on the demo project: from its start until its main window is
# drawn on the X server, measured from outside (FirstDrawWatch), several runs, median. The
# processor time the program used until then is printed too: a busy machine stretches the wall
# clock, much less that.
#
#   bench/easel_launch.sh [-n RUNS] BUILD_FOLDER [OTHER_APP_FOLDER]
#
# BUILD_FOLDER is a Release build with -DSOLVANE_BENCH=ON (its app/ and bench/FirstDrawWatch are
# used). With OTHER_APP_FOLDER the runs alternate between the two programs, so that both see the
# same machine, and the ratio of the medians is printed. Without DISPLAY it runs on a private Xvfb.
set -euo pipefail

runs=15
if [ "${1:-}" = "-n" ]; then
    runs="$2"
    shift 2
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "Usage: $0 [-n RUNS] BUILD_FOLDER [OTHER_APP_FOLDER]" >&2
    exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" -n "$runs" "$@"
fi

build="$1"
watch="$build/bench/FirstDrawWatch"
folders=("$build/app")
[ $# -eq 2 ] && folders+=("$2")
for folder in "${folders[@]}"; do
    [ -x "$folder/EaselTool" ] && [ -f "$folder/demo.slv" ] || {
        echo "$folder has no EaselTool and demo.slv" >&2
        exit 1
    }
done
[ -x "$watch" ] || {
    echo "$watch is missing: build with -DSOLVANE_BENCH=ON" >&2
    exit 1
}

title="Solvane 3D Multimedia Authoring Tool"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# One launch: "mapped 212.4 ms, drawn 238.9 ms, processor 301.5 ms". The program's own messages are
# kept out of sight unless the launch fails.
launch() {
    if ! "$watch" "$title" "$1/EaselTool" "$1/demo.slv" 2> "$errors"; then
        echo "A launch of $1/EaselTool failed:" >&2
        tail -n 5 "$errors" >&2
        exit 1
    fi
}
# One run each that is not counted: the shader cache and the file cache are then as warm as for a
# user who has started the program before.
for folder in "${folders[@]}"; do launch "$folder" > /dev/null; done

declare -A drawn mapped processor
for ((run = 1; run <= runs; ++run)); do
    for i in "${!folders[@]}"; do
        line=$(launch "${folders[$i]}")
        read -r _ m _ _ d _ _ p _ <<< "$line"
        mapped[$i]+="${m} "
        drawn[$i]+="${d} "
        processor[$i]+="${p} "
    done
done

median() {
    tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
for i in "${!folders[@]}"; do
    m=$(echo "${mapped[$i]}" | median)
    d=$(echo "${drawn[$i]}" | median)
    p=$(echo "${processor[$i]}" | median)
    echo "EaselTool ${folders[$i]}/demo.slv: main window mapped ${m} ms, drawn ${d} ms, processor ${p} ms (median of $runs; drawn: ${drawn[$i]% })"
    eval "median_$i=$d"
done
if [ ${#folders[@]} -eq 2 ]; then
    awk -v a="$median_0" -v b="$median_1" 'BEGIN { printf "Launch to the drawn main window: %.0f ms against %.0f ms, %.2fx (target: 300 ms)\n", a, b, a / b }'
else
    awk -v a="$median_0" 'BEGIN { printf "Launch to the drawn main window: %.0f ms (target: 300 ms)\n", a }'
fi
