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
export XDG_STATE_HOME="$scratch/state"
. "$(dirname "$0")/RunSupport.sh"

# The grid's colours: bar end cells, bars, and the empty grid's white.
ends="#4040FF"
bar="#8080FF"
selected="#308CC6" # the palette's highlight colour

mkdir -p "$scratch"
project="$scratch/timeline-demo.slv"
cp "$app/demo.slv" "$project" || fail "no demo project"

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
