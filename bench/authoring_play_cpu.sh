#!/bin/sh
# What playing costs in the authoring program against the standalone viewer: the CPU time (user +
# system, from /proc/PID/stat) that EaselTool spends playing the demo project for a fixed time with
# one view and with four views, stopped with four views, with a frame script on every frame, and
# with the mouse moving over the camera view (the mouse-script picking thread at work), each beside
# `SolvaneViewer --size 450x350` playing the same project for the same time. One line each.
# It builds nothing: give it a Release app folder (scripts/run.sh builds build/release/app).
#   bench/authoring_play_cpu.sh APP_FOLDER [SECONDS [OTHER_APP_FOLDER]]   (default 10 s per measurement)
# With OTHER_APP_FOLDER (another build, say before a change) each EaselTool measurement is made for
# both programs, one after the other, against the same viewer figures: both see the same machine.
# Without DISPLAY it runs itself on a private Xvfb (1280x1024x24), as the tests do.
set -eu

usage() {
    echo "Usage: $0 APP_FOLDER [SECONDS [OTHER_APP_FOLDER]]" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 3 ] || usage
app=$(cd "$1" && pwd) || usage
seconds=${2:-10}
case "$seconds" in '' | *[!0-9]*) usage ;; esac
apps=$app
if [ $# -eq 3 ]; then
    other=$(cd "$3" && pwd) || usage
    apps="$app $other"
fi
for folder in $apps; do
    for file in EaselTool SolvaneViewer demo.slv demo-frame-scripts.slv; do
        [ -e "$folder/$file" ] || { echo "$0: $folder has no $file (build the app folder first)" >&2; exit 1; }
    done
done
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi
for tool in xdotool awk; do
    command -v "$tool" > /dev/null || { echo "$0: needs $tool" >&2; exit 1; }
done

# Both programs play silently and alike without a sound card.
export ALSOFT_DRIVERS=null
ticks=$(getconf CLK_TCK)
pid=
scratch=$(mktemp -d /tmp/authoring-play-cpu.XXXXXX)
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

# User + system CPU seconds of a process so far (the fields after the command name, which may hold
# spaces, are counted from its closing parenthesis).
cpu_of() {
    sed 's/.*) //' "/proc/$1/stat" | awk -v t="$ticks" '{ printf "%.3f", ($12 + $13) / t }'
}

# CPU seconds the process `pid` spends over `seconds`, while `$1` (a command, or "") runs alongside.
measure() {
    before=$(cpu_of "$pid")
    if [ -n "$1" ]; then
        $1 &
        helper=$!
        sleep "$seconds"
        kill "$helper" 2> /dev/null || true
        wait "$helper" 2> /dev/null || true
    else
        sleep "$seconds"
    fi
    after=$(cpu_of "$pid")
    awk -v a="$before" -v b="$after" 'BEGIN { printf "%.2f", b - a }'
}

stop() {
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    pid=
}

# The viewer playing `$1` in a 450 by 350 window.
viewer_cpu() {
    "$app/SolvaneViewer" --size 450x350 "$1" 2>> "$scratch/viewer.err" &
    pid=$!
    sleep 3
    measure ""
    stop
}

# Starts EaselTool of the app folder `$3` on `$1` with its camera view, then opens the other three
# views when `$2` is 4.
start_easel() {
    cp "$1" "$scratch/project.slv"
    "$3/EaselTool" "$scratch/project.slv" 2>> "$scratch/easel.err" &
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
    # Without a window manager nobody gives the window the focus: we do.
    xdotool windowfocus --sync "$window"
    xdotool key Return # only hides the splash
    sleep 0.5
    if [ "$2" = 4 ]; then
        for key in ctrl+w ctrl+e ctrl+r; do
            xdotool key "$key"
            sleep 0.5
        done
    fi
    sleep 1
}

play() {
    xdotool windowfocus --sync "$window"
    xdotool key Return
    sleep 1
}

# Moves the pointer to and fro over the camera view (the first document window, at the top left
# of the main window), 50 moves a second.
move_mouse() {
    i=0
    while :; do
        x=$((60 + (i * 7) % 340))
        y=$((80 + (i * 3) % 260))
        xdotool mousemove --window "$window" "$x" "$y"
        i=$((i + 1))
        sleep 0.02
    done
}

report() {
    awk -v what="$1" -v cpu="$2" -v base="$3" -v target="$4" 'BEGIN {
        ratio = base > 0 ? cpu / base : 0
        line = sprintf("%-52s %6.2f s CPU  %5.2f x viewer", what, cpu, ratio)
        if (target != "") line = line sprintf("  (target <= %s)", target)
        print line
    }'
}

echo "CPU time over $seconds s of playing, user + system; the viewer plays the same project at 450x350"
viewer=$(viewer_cpu "$app/demo.slv")
report "SolvaneViewer --size 450x350, demo" "$viewer" "$viewer" ""

# Every EaselTool measurement, for the app folder `$1`; its lines are marked `$2` when two are compared.
easel_series() {
    start_easel "$app/demo.slv" 1 "$1"
    idle=$(measure "")
    play
    one=$(measure "")
    mouse=$(measure move_mouse)
    stop
    report "EaselTool$2, camera view, stopped" "$idle" "$viewer" ""
    report "EaselTool$2, camera view, playing" "$one" "$viewer" "2"
    report "EaselTool$2, camera view, playing, mouse moving" "$mouse" "$viewer" ""

    start_easel "$app/demo.slv" 4 "$1"
    idle4=$(measure "")
    play
    four=$(measure "")
    stop
    report "EaselTool$2, four views, stopped" "$idle4" "$viewer" ""
    report "EaselTool$2, four views, playing" "$four" "$viewer" "5"

    start_easel "$app/demo-frame-scripts.slv" 1 "$1"
    play
    scripts=$(measure "")
    stop
    report "EaselTool$2, camera view, a frame script every frame" "$scripts" "$scripted" "2"
}

scripted=$(viewer_cpu "$app/demo-frame-scripts.slv")
report "SolvaneViewer, a frame script every frame" "$scripted" "$viewer" ""
if [ -z "${other:-}" ]; then
    easel_series "$app" ""
else
    echo "[1] $app/EaselTool, [2] $other/EaselTool"
    easel_series "$app" " [1]"
    easel_series "$other" " [2]"
fi
