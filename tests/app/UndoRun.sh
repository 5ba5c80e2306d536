#!/bin/sh
# Undo and Redo in the real program, worked from outside as a user would: opens a copy of the demo
# project, drags the title's bar in the time line from track 4 to track 6, takes it back with
# Ctrl+Z and does it again with Ctrl+Y, answers Cancel to the question of File > New and Save to
# that of File > Exit, then opens the project again: the bar is where it was dropped.
# Usage: UndoRun.sh APP_FOLDER SCRATCH_FOLDER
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
project="$scratch/undo-demo.slv"
cp "$app/demo.slv" "$project" || fail "no demo project"

# The title names the project; a "*" after the name says that it differs from the saved one.
title_shows() {
    xdotool search --onlyvisible --name "^undo-demo\.slv$1 - Solvane 3D Multimedia Authoring Tool$" > /dev/null
}

start before
[ "$(cell 10 4)" = "$bar" ] || fail "track 4 has no bar at frame 10 (see $scratch/before.png)"
[ "$(cell 10 6)" != "$bar" ] || fail "track 6 is not empty (see $scratch/before.png)"
title_shows "" || fail "the title does not name the unmodified project"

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
title_shows "\\*" || fail "the title does not mark the project modified"

xdotool key ctrl+z
sleep 1
screen undone
[ "$(cell 10 4)" = "$selected" ] || [ "$(cell 10 4)" = "$bar" ] || fail "Ctrl+Z did not put the bar back (see $scratch/undone.png)"
[ "$(cell 10 6)" != "$selected" ] && [ "$(cell 10 6)" != "$bar" ] || fail "Ctrl+Z left a bar in track 6"
title_shows "" || fail "the project back as opened is still marked modified"

xdotool key ctrl+y
sleep 1
screen redone
[ "$(cell 10 6)" = "$selected" ] || [ "$(cell 10 6)" = "$bar" ] || fail "Ctrl+Y did not move the bar again (see $scratch/redone.png)"
[ "$(cell 10 4)" != "$bar" ] || fail "Ctrl+Y left the bar in track 4"

# File > New asks; Escape is Cancel, and the project stays as it is.
focus_main
xdotool key alt+f
sleep 1
xdotool key n
sleep 1.5
screen asked
xdotool key Escape
sleep 1
screen cancelled
[ "$(cell 10 6)" = "$selected" ] || [ "$(cell 10 6)" = "$bar" ] || fail "Cancel on New lost the project (see $scratch/cancelled.png)"
title_shows "\\*" || fail "after Cancel the project is no longer marked modified"

# File > Exit asks; Save writes the project and the program ends.
quit alt+s
start reopened
[ "$(cell 4 6)" = "$ends" ] || fail "the saved bar does not start at frame 4 of track 6 (see $scratch/reopened.png)"
[ "$(cell 10 6)" = "$bar" ] || fail "no bar in track 6 (see $scratch/reopened.png)"
[ "$(cell 10 4)" != "$bar" ] || fail "the bar is still in track 4 (see $scratch/reopened.png)"
quit ""
echo "Undo, Redo and the save question kept the author's work"
