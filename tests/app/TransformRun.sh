#!/bin/sh
# Drags the cube of the demo project in the Top view of the real program, as a user would, and
# looks at the Camera view: the cube has moved to the right. Saved and opened again, the cube is
# where it was dropped.
# Usage: TransformRun.sh APP_FOLDER SCRATCH_FOLDER
set -u
app="$1"
scratch="$2"
# The program keeps its settings (recent projects, the last folder) here, not in the user's.
export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state"
. "$(dirname "$0")/RunSupport.sh"

mkdir -p "$scratch"
project="$scratch/transform-demo.slv"
cp "$app/demo.slv" "$project" || fail "no demo project"

# The screen as text, one pixel a line ("x,y: (...) #RRGGBB ..."), and as $1.png to look at.
screen() {
    grab_screen "$scratch/screen.xwd" || fail "no screenshot"
    "$convert" "$scratch/screen.xwd" "$scratch/$1.png"
    "$convert" "$scratch/screen.xwd" txt:- > "$scratch/$1.txt"
}

# The pixels of the demo's cube in screen $1, "x y" a line: orange, or yellow while selected.
cube_pixels() {
    awk -F'[:#]' 'NF >= 3 {
        hex = substr($3, 1, 6)
        r = index("0123456789ABCDEF", substr(hex, 1, 1)) * 16 + index("0123456789ABCDEF", substr(hex, 2, 1)) - 17
        g = index("0123456789ABCDEF", substr(hex, 3, 1)) * 16 + index("0123456789ABCDEF", substr(hex, 4, 1)) - 17
        b = index("0123456789ABCDEF", substr(hex, 5, 1)) * 16 + index("0123456789ABCDEF", substr(hex, 6, 1)) - 17
        if (r > 120 && r > b + 80 && g > b + 30) { split($1, at, ","); print at[1], at[2] }
    }' "$scratch/$1.txt"
}

# The centre ("x y", whole pixels) and the number of the pixels on standard input that lie in the
# box $1 $2 $3 $4 (left top right bottom).
centre_in() {
    awk -v l="$1" -v t="$2" -v r="$3" -v b="$4" '$1 >= l && $1 <= r && $2 >= t && $2 <= b { x += $1; y += $2; n++ }
        END { if (n) printf "%d %d %d\n", x / n, y / n, n; else print "0 0 0" }'
}

# Starts the program on the project, shows the Camera view and waits until the cube shows there;
# a key dismisses the splash only once the program is ready: ask again until it is gone.
start() {
    "$app/EaselTool" "$project" &
    pid=$!
    timeout 60 xdotool search --sync --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" > /dev/null ||
        fail "no main window"
    for _ in $(seq 1 30); do
        sleep 1
        focus_main
        xdotool key shift # only hides the splash: Shift alone has no command (Space plays)
        sleep 1
        xdotool key ctrl+q # the Camera view, in front
        sleep 1.5
        screen "$1"
        # The splash (with a cube of its own) is gone when the document area's grey shows
        # beside the Camera view.
        grep -q "^640,512: ([0-9]*,[0-9]*,[0-9]*) *#\([0-9A-F][0-9A-F]\)\1\1 " "$scratch/$1.txt" &&
            [ "$(cube_pixels "$1" | wc -l)" -gt 100 ] && return 0
    done
    fail "no cube on the screen (see $scratch/$1.png)"
}

start camera
# Where the camera shows the cube, and a box around it that the Camera window's cube stays in
# (it moves sideways only: the title above it is yellow too).
set -- $(cube_pixels camera | awk 'NR == 1 { l = r = $1; t = b = $2 }
    { if ($1 < l) l = $1; if ($1 > r) r = $1; if ($2 < t) t = $2; if ($2 > b) b = $2 }
    END { print l - 60, t - 5, r + 60, b + 5 }')
box="$1 $2 $3 $4"
set -- $(cube_pixels camera | centre_in $box)
camera_x=$1

# Ctrl+W opens the Top view; the cube there is what was not orange before.
xdotool key ctrl+w
sleep 3
screen top
cube_pixels camera | sort > "$scratch/camera.cube"
cube_pixels top | sort | comm -13 "$scratch/camera.cube" - > "$scratch/top.cube"
set -- $(centre_in 0 0 100000 100000 < "$scratch/top.cube")
[ "$3" -gt 100 ] || fail "no cube in the Top view (see $scratch/top.png)"
top_x=$1
top_y=$2

# Drag it 50 pixels (two units) to the right, in small steps as a hand moves.
xdotool mousemove "$top_x" "$top_y"
sleep 0.3
xdotool mousedown 1
for step in 10 20 30 40 50; do
    xdotool mousemove $((top_x + step)) "$top_y"
    sleep 0.2
done
sleep 0.3
xdotool mouseup 1
sleep 1
screen moved
set -- $(cube_pixels moved | centre_in $box)
moved_x=$1
[ "$moved_x" -gt $((camera_x + 10)) ] ||
    fail "the camera shows the cube at x $moved_x, not right of $camera_x (see $scratch/moved.png)"

xdotool key ctrl+s
sleep 2
quit
start reopened
set -- $(cube_pixels reopened | centre_in $box)
[ "$1" -ge $((moved_x - 3)) ] && [ "$1" -le $((moved_x + 3)) ] ||
    fail "opened again, the cube is at x $1, not $moved_x (see $scratch/reopened.png)"
quit
echo "The cube dragged in the Top view moved in the Camera view from x $camera_x to $moved_x and stayed there"
