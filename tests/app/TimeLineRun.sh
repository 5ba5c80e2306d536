#!/bin/sh
# Works the time line of the real program from outside, as a user would: opens a copy of the demo
# project, opens View > Time Line with Ctrl+T, drags the title's bar from track 4 down to track 6
# and three frames on, saves with Ctrl+S, quits, opens the saved project again and looks at the
# time line: the bar is where it was dropped.
# Usage: TimeLineRun.sh APP_FOLDER SCRATCH_FOLDER
set -u
app="$1"
scratch="$2"
# The program keeps its settings (recent projects, the last folder) here, not in the user's.
export XDG_CONFIG_HOME="$scratch/config"
# Debian's ImageMagick, not whatever else answers to the name.
convert=/usr/bin/convert
[ -x "$convert" ] || convert=$(command -v magick || command -v convert)
. "$(dirname "$0")/ScreenGrab.sh"
fail() {
    echo "FAIL: $*" >&2
    xwd -root -silent > "$scratch/failed.xwd" 2>/dev/null && "$convert" "$scratch/failed.xwd" "$scratch/failed.png"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# The grid's colours: bar end cells, bars, and the empty grid's white.
ends="#4040FF"
bar="#8080FF"
selected="#C0C0FF"

mkdir -p "$scratch"
project="$scratch/timeline-demo.slv"
cp "$app/demo.slv" "$project" || fail "no demo project"

# Gives the main window the keyboard, as a window manager would. The toolkit may replace the
# native window while the program starts, so a window just found may be gone: look again.
focus_main() {
    for _ in $(seq 1 40); do
        window=$(xdotool search --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" | tail -n 1)
        [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null && return 0
        sleep 0.5
    done
    fail "the main window cannot take the keyboard"
}

# Starts the program on the project and opens the time line; takes the screen as $1.png once the
# time line shows. A key dismisses the splash only once the program is ready, which may take a
# while under the sanitizers: ask again until the time line is there.
start() {
    "$app/EaselTool" "$project" &
    pid=$!
    timeout 60 xdotool search --sync --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" > /dev/null ||
        fail "no main window"
    for _ in $(seq 1 30); do
        sleep 1
        focus_main
        xdotool key space # only hides the splash
        sleep 0.5
        xdotool key ctrl+t
        sleep 1.5
        screen "$1"
        find_grid && return 0
    done
    fail "no time line on the screen (see $scratch/$1.png)"
}

# Ends the program through File > Exit; a busy machine may open the menu late: ask again.
quit() {
    for _ in $(seq 1 10); do
        xdotool key alt+f
        sleep 1
        xdotool key x
        # A modified project asks first: its changes are not kept.
        sleep 0.5
        xdotool key alt+d
        for _ in $(seq 1 10); do
            kill -0 "$pid" 2>/dev/null || break 2
            sleep 0.3
        done
        xdotool key Escape Escape
    done
    kill -0 "$pid" 2>/dev/null && fail "File > Exit did not end the program"
    wait "$pid" || { pid=; fail "the program ended with an error"; }
    pid=
}

# The screen as text, one pixel a line: "x,y: (...) #RRGGBB ...".
screen() {
    grab_screen "$scratch/screen.xwd" || fail "no screenshot"
    "$convert" "$scratch/screen.xwd" "$scratch/$1.png"
    "$convert" "$scratch/screen.xwd" txt:- > "$scratch/screen.txt"
}

# Finds the grid: the bar of track 1 starts at frame 1, so its first cell, darker than the next,
# begins at the grid's first column. Sets gx and gy to the top-left of that cell, give or take
# the bar's outline in y.
find_grid() {
    for at in $(grep -m 200 "$ends" "$scratch/screen.txt" | cut -d: -f1); do
        gx=${at%,*}
        gy=$((${at#*,} - 2))
        [ "$(cell 2 1)" = "$bar" ] && [ "$(cell 1 1)" = "$ends" ] && return 0
    done
    return 1
}

# The colour of the middle of the cell of frame $1 in track $2.
cell() {
    x=$((gx + ($1 - 1) * 12 + 6))
    y=$((gy + ($2 - 1) * 18 + 9))
    grep -m 1 "^$x,$y:" "$scratch/screen.txt" | grep -o "#[0-9A-F]\{6\}" | head -n 1
}

# The middle of the cell of frame $1 in track $2, on the screen.
point() {
    echo "$((gx + ($1 - 1) * 12 + 6)) $((gy + ($2 - 1) * 18 + 9))"
}

start before
[ "$(cell 10 4)" = "$bar" ] || fail "track 4 has no bar at frame 10 (see $scratch/before.png)"
[ "$(cell 10 6)" != "$bar" ] || fail "track 6 is not empty (see $scratch/before.png)"

# Drag the bar of track 4 by its frame 20 to frame 23 of track 6, in small steps as a hand moves.
xdotool mousemove $(point 20 4)
sleep 0.3
xdotool mousedown 1
for step in 21 22 23; do
    xdotool mousemove $(point $step 5)
    sleep 0.2
done
xdotool mousemove $(point 23 6)
sleep 0.3
xdotool mouseup 1
sleep 0.5
screen dropped
[ "$(cell 10 6)" = "$selected" ] || fail "the dropped bar is not in track 6 (see $scratch/dropped.png)"

xdotool key ctrl+s
sleep 2
quit
# Opened again, the bar is in track 6 from frame 4 on, and track 4 is empty.
start reopened
[ "$(cell 3 6)" != "$ends" ] && [ "$(cell 3 6)" != "$bar" ] || fail "the bar starts before frame 4"
[ "$(cell 4 6)" = "$ends" ] || fail "the bar does not start at frame 4 (see $scratch/reopened.png)"
[ "$(cell 10 6)" = "$bar" ] || fail "no bar in track 6 (see $scratch/reopened.png)"
[ "$(cell 10 4)" != "$bar" ] || fail "the bar is still in track 4 (see $scratch/reopened.png)"
quit
echo "The dropped bar was saved and read back where it was dropped"
