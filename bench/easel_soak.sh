#!/bin/sh
# Whether EaselTool holds its memory over a long session: it plays the demo whose frame scripts
# read and write a value of the title on every frame, in the camera view and the three orthographic
# views, for MINUTES minutes, and its resident memory (VmRSS) is sampled once a minute. Prints the
# curve in ten points and the end against minute 5 (a steady program ends within 5 %).
# It builds nothing: give it a Release app folder (scripts/run.sh builds build/release/app).
#   bench/easel_soak.sh APP_FOLDER [MINUTES]        (default 60; at least 6)
# Without DISPLAY it runs itself on a private Xvfb (1280x1024x24), as the tests do.
set -eu

usage() {
    echo "Usage: $0 APP_FOLDER [MINUTES]" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
app=$(cd "$1" && pwd) || usage
minutes=${2:-60}
case "$minutes" in '' | *[!0-9]*) usage ;; esac
[ "$minutes" -ge 6 ] || usage
for file in EaselTool demo-frame-scripts.slv; do
    [ -e "$app/$file" ] || { echo "$0: $app has no $file (build the app folder first)" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$app" "$minutes"
fi
command -v xdotool > /dev/null || { echo "$0: needs xdotool" >&2; exit 1; }

export ALSOFT_DRIVERS=null
pid=
scratch=$(mktemp -d /tmp/easel-soak.XXXXXX)
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

# The program keeps its settings in the scratch folder, so the session leaves the user's alone.
export XDG_CONFIG_HOME="$scratch/config"
cp "$app/demo-frame-scripts.slv" "$scratch/project.slv"
"$app/EaselTool" "$scratch/project.slv" 2> "$scratch/easel.err" &
pid=$!
# The main window may be made again as its first view opens: the id is the one that stays.
window=
for _ in $(seq 1 60); do
    sleep 1
    found=$(xdotool search --onlyvisible --name "Solvane 3D Multimedia Authoring Tool$" 2> /dev/null | head -n 1)
    [ -n "$found" ] && [ "$found" = "$window" ] && break
    window=$found
done
[ -n "$window" ] || { echo "$0: EaselTool showed no main window" >&2; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key Return # only hides the splash
sleep 0.5
for key in ctrl+w ctrl+e ctrl+r; do
    xdotool key "$key"
    sleep 0.5
done
xdotool windowfocus --sync "$window"
xdotool key Return
echo "EaselTool plays $app/demo-frame-scripts.slv in four views for $minutes minutes"

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
samples="$scratch/rss"
: > "$samples"
minute=0
while [ "$minute" -lt "$minutes" ]; do
    sleep 60
    kill -0 "$pid" 2> /dev/null || { echo "$0: EaselTool ended at minute $minute" >&2; cat "$scratch/easel.err" >&2; exit 1; }
    minute=$((minute + 1))
    echo "$minute $(rss)" | tee -a "$samples"
done

awk -v n="$minutes" '
    { kb[$1] = $2 }
    END {
        printf "resident memory, ten points of the curve (minute: MB):"
        for (i = 1; i <= 10; ++i) { m = int(n * i / 10); printf " %d: %.1f", m, kb[m] / 1024 }
        printf "\n"
        change = (kb[n] - kb[5]) / kb[5] * 100
        verdict = (change <= 5 && change >= -5) ? "within 5 %" : "NOT within 5 %"
        printf "end against minute 5: %.1f MB against %.1f MB, %+.1f %% (%s)\n", kb[n] / 1024, kb[5] / 1024, change,
               verdict
    }' "$samples"
