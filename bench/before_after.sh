#!/bin/sh
# Runs a benchmark program of two Release builds alternately, ROUNDS rounds each, and prints the
# summary line each run gives (the lines that do not come from Google Benchmark's table), with the
# machine's load average before each run, so that a change is measured against the code before it
# on the same machine at the same time.
#
#   bench/before_after.sh BEFORE_BUILD AFTER_BUILD PROGRAM [ROUNDS] [-- BENCHMARK ARGUMENTS]
#
# BEFORE_BUILD and AFTER_BUILD are build folders (build/release of two checkouts); PROGRAM is the
# benchmark's name (EditHistoryBench).
set -eu
if [ $# -lt 3 ]; then
    echo "usage: $0 BEFORE_BUILD AFTER_BUILD PROGRAM [ROUNDS] [-- ARGUMENTS]" >&2
    exit 2
fi
before=$1 after=$2 program=$3
shift 3
rounds=2
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    rounds=$1
    shift
fi
[ $# -gt 0 ] && [ "$1" = "--" ] && shift
for build in "$before" "$after"; do
    if [ ! -x "$build/bench/$program" ]; then
        echo "$build/bench/$program is not built" >&2
        exit 1
    fi
done
round=1
while [ "$round" -le "$rounds" ]; do
    for side in before after; do
        if [ "$side" = before ]; then build=$before; else build=$after; fi
        load=$(cut -d' ' -f1 /proc/loadavg)
        # The summary lines are those Google Benchmark's table does not print: they have no
        # column of times and no rule or header.
        "$build/bench/$program" "$@" 2>/dev/null |
            grep -Ev '^(-{5,}|Benchmark |[A-Za-z0-9_/:.<>-]+ +[0-9.]+ [mun]?s )' |
            grep -Ev '^(Run on|CPU Caches|  L[0-9]|Load Average|\*\*\*|[0-9]{4}-[0-9]{2}-[0-9]{2})' |
            sed "s|^|round $round, $side (load $load): |"
    done
    round=$((round + 1))
done
