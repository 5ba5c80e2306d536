#!/bin/sh
# Works the cast list of the real program from outside, as a user would: opens a copy of the demo
# project, opens the camera view (Ctrl+Q), the time line (Ctrl+T) and the cast list (Ctrl+L),
# drags the first member (the cube) onto frame 3 of the empty track 6, and looks: the time line
# shows the new bar from frame 1 to 11, and the camera view draws the new cube, also after playing
# and rewinding to frame 1.
# Usage: CastListRun.sh APP_FOLDER SCRATCH_FOLDER
set -u
app="$1"
scratch="$2"
# The program keeps its settings (recent projects, the last folder) here, not in the user's.
export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state"
. "$(dirname "$0")/RunSupport.sh"
compare=/usr/bin/compare
[ -x "$compare" ] || compare=$(command -v compare)

# The time line's bar colours, and the cell edges of the cast list in the toolkit's default
# palette: shadow above and left, highlight below and right, button face inside.
ends="#4040FF"
bar="#8080FF"
shadow="#9F9F9F"
highlight="#FFFFFF"
face="#EFEFEF"

mkdir -p "$scratch"
project="$scratch/castlist-demo.slv"
cp "$app/demo.slv" "$project" || fail "no demo project"

# Finds the cast list's first cell: the topmost, then leftmost, pixel in shadow with the face
# inside it, a shadow edge 20 pixels on to the right and down, and highlight edges at the cell's
# right (59 pixels on) and bottom (55 down). Sets cx and cy to its top-left corner.
find_first_cell() {
    at=$(awk -v s="$shadow" -v h="$highlight" -v f="$face" '
        { split($1, p, ":"); c[p[1]] = $3 }
        END {
            best = ""
            for (k in c) {
                if (c[k] != s) continue
                split(k, xy, ",")
                x = xy[1] + 0; y = xy[2] + 0
                if (c[(x + 1) "," (y + 1)] != f || c[(x + 20) "," y] != s || c[x "," (y + 20)] != s) continue
                if (c[(x + 59) "," (y + 20)] != h || c[(x + 20) "," (y + 55)] != h) continue
                if (best == "" || y < by || (y == by && x < bx)) { best = k; bx = x; by = y }
            }
            print best
        }' "$scratch/screen.txt")
    [ -n "$at" ] || return 1
    cx=${at%,*}
    cy=${at#*,}
}

# The camera view's part of the screen (left of the time line) as $1.png.
camera() {
    "$convert" "$scratch/screen.xwd" -crop "$((gx - 60))x400+0+40" +repage "$scratch/$1.png"
}

"$app/EaselTool" "$project" &
pid=$!
wait_main_window
# A key dismisses the splash only once the program is ready: ask again until the time line shows.
opened=
for _ in $(seq 1 30); do
    sleep 1
    focus_main
    xdotool key shift # Shift alone has no command (Space plays)
    sleep 0.5
    xdotool key ctrl+q
    sleep 1
    xdotool key ctrl+t
    sleep 1.5
    screen opened
    find_grid && opened=1 && break
done
[ -n "$opened" ] || fail "no time line on the screen (see $scratch/opened.png)"
xdotool key ctrl+l
sleep 1.5
screen before
find_grid || fail "the time line went (see $scratch/before.png)"
find_first_cell || fail "no cast list cell on the screen (see $scratch/before.png)"
[ "$(cell 8 6)" != "$bar" ] || fail "track 6 is not empty (see $scratch/before.png)"
camera camera-before

# Drag the cube's cell onto frame 3 of track 6 in small steps, as a hand moves.
xdotool mousemove $((cx + 30)) $((cy + 28))
sleep 0.3
xdotool mousedown 1
sleep 0.3
xdotool mousemove $((cx + 40)) $((cy + 20))
sleep 0.2
for step in 12 8 3; do
    xdotool mousemove $(point $step 6)
    sleep 0.3
done
xdotool mouseup 1
sleep 1
screen dropped
[ "$(cell 1 6)" = "$ends" ] || fail "the new bar does not start at frame 1 (see $scratch/dropped.png)"
[ "$(cell 6 6)" = "$bar" ] || fail "no new bar in track 6 (see $scratch/dropped.png)"
[ "$(cell 11 6)" = "$ends" ] || fail "the new bar does not end at frame 11 (see $scratch/dropped.png)"
[ "$(cell 12 6)" != "$bar" ] && [ "$(cell 12 6)" != "$ends" ] || fail "the new bar is too long"
camera camera-dropped
changed=$("$compare" -metric AE "$scratch/camera-before.png" "$scratch/camera-dropped.png" null: 2>&1)
[ "${changed%% *}" -gt 200 ] 2>/dev/null || fail "the camera view does not show the new cube ($changed pixels changed)"

# Play a little, stop, rewind to frame 1: the cube is still drawn there.
focus_main
xdotool key Return
sleep 2
xdotool key Escape
sleep 0.5
xdotool key BackSpace
sleep 1
screen replayed
camera camera-replayed
changed=$("$compare" -metric AE "$scratch/camera-before.png" "$scratch/camera-replayed.png" null: 2>&1)
[ "${changed%% *}" -gt 200 ] 2>/dev/null || fail "after playing the new cube is not drawn ($changed pixels changed)"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
kill "$pid"
wait "$pid" 2>/dev/null
pid=
echo "The dropped cube is on the time line from frame 1 to 11 and drawn in the camera view"
