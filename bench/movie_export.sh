#!/usr/bin/env bash
# The viewer's movie mode against its picture mode: 300 frames of the demo project at 640 x 480
# rendered into an MP4 movie with its sound, and the same frames into PNG pictures. The runs
# alternate, so that both see the same machine; one line gives the ratio of the medians of the
# wall-clock time and of the processor time (user and system, the encoder's threads included).
#
#   bench/movie_export.sh [-n RUNS] APP_FOLDER [FRAMES] [WxH] [TYPE]
#
# APP_FOLDER holds SolvaneViewer and demo.slv (build/<kind>/app). FRAMES defaults to 300, the size
# to 640x480 and the movie's type to mp4 (webm and mkv work too).
set -euo pipefail

runs=5
if [ "${1:-}" = "-n" ]; then
    runs="$2"
    shift 2
fi
if [ $# -lt 1 ] || [ $# -gt 4 ]; then
    echo "Usage: $0 [-n RUNS] APP_FOLDER [FRAMES] [WxH] [TYPE]" >&2
    exit 2
fi
app="$1"
frames="${2:-300}"
size="${3:-640x480}"
type="${4:-mp4}"
viewer="$app/SolvaneViewer"
[ -x "$viewer" ] && [ -f "$app/demo.slv" ] || {
    echo "$app has no SolvaneViewer and demo.slv" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs the command and appends "wall processor" in seconds to the file $1.
timed() {
    local into="$1"
    shift
    local TIMEFORMAT='%R %U %S'
    { time "$@" >/dev/null 2>"$scratch/errors" || {
        cat "$scratch/errors" >&2
        exit 1
    }; } 2>"$scratch/time"
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$scratch/time" >>"$into"
}

for ((run = 1; run <= runs; run++)); do
    rm -rf "$scratch/pictures" "$scratch/movie.$type"
    timed "$scratch/pictures.times" "$viewer" --frames "1-$frames" --size "$size" --output "$scratch/pictures" "$app/demo.slv"
    timed "$scratch/movie.times" "$viewer" --movie "$scratch/movie.$type" --frames "1-$frames" --size "$size" "$app/demo.slv"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
pictures_wall=$(cut -d' ' -f1 "$scratch/pictures.times" | median)
movie_wall=$(cut -d' ' -f1 "$scratch/movie.times" | median)
pictures_cpu=$(cut -d' ' -f2 "$scratch/pictures.times" | median)
movie_cpu=$(cut -d' ' -f2 "$scratch/movie.times" | median)
awk -v pw="$pictures_wall" -v mw="$movie_wall" -v pc="$pictures_cpu" -v mc="$movie_cpu" -v n="$runs" \
    -v f="$frames" -v s="$size" -v t="$type" \
    'BEGIN { printf "movie (%s) / pictures, %s frames at %s, median of %d: wall %.2f (%.2f s / %.2f s), processor %.2f (%.2f s / %.2f s)\n", t, f, s, n, mw / pw, mw, pw, mc / pc, mc, pc }'
