#!/bin/sh
# Works the property and script editors through the real program on the demo project, as an
# author would: a double click on the cube's bar opens the property editor, a typed colour shows
# at once in the camera view and one Undo takes all of it back; a mouse-down script written with a
# faulty line is named as it is saved, fails when the cube is clicked during play, and Yes on the
# error opens the editor with that line selected, so that typing replaces it and the next click
# runs cleanly.
# Usage: EditorsRun.sh APP_FOLDER
set -u
app="$1"
# Debian's ImageMagick, not whatever else answers to the name.
convert=/usr/bin/convert
compare=/usr/bin/compare
[ -x "$convert" ] || convert=convert
[ -x "$compare" ] || compare=compare
work=$(mktemp -d)
# The program keeps its settings (recent projects, the last folder) here, not in the user's.
export XDG_CONFIG_HOME="$work/config"
export XDG_STATE_HOME="$work/state"
pid=""
fail() {
    echo "FAIL: $*" >&2
    xwd -root -silent | "$convert" xwd:- "$work/failed.png" 2>/dev/null && echo "screen: $work/failed.png" >&2
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}
# The front of the cube in the camera view, which opens at the top left of the document area.
# A picture of the screen can fail while a window is being mapped: try again.
cube() {
    for _ in 1 2 3 4 5; do
        xwd -root -silent | "$convert" xwd:- -crop 50x50+140+200 +repage "$work/$1.png" && [ -s "$work/$1.png" ] && return 0
        sleep 0.5
    done
    fail "no picture of the screen"
}
# The cube swings from side to side while it plays: the click where it turns is tried again until
# what it should bring about ("$@") is there.
click_cube_until() {
    for _ in $(seq 1 40); do
        xdotool mousemove 175 230 click 1
        sleep 0.4
        "$@" && return 0
    done
    return 1
}
error_box() {
    box=$(xdotool search --onlyvisible --name "^Script Error\$" | head -n 1)
    [ -n "$box" ]
}
grown() {
    cube clicked
    changed played clicked
}
changed() {
    pixels=$("$compare" -fuzz 5% -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)
    [ "${pixels%%.*}" -gt 1000 ]
}
# The window named exactly $1, once it is shown.
window() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
gone() {
    for _ in $(seq 1 20); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$")" ] && return 0
        sleep 0.25
    done
    return 1
}
# Gives the main window the keyboard (found again each time: the id found first may be of a window
# the toolkit replaced while starting).
focus_main() {
    for _ in $(seq 1 40); do
        for candidate in $(xdotool search --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$"); do
            xdotool windowfocus --sync "$candidate" 2>/dev/null && return 0
        done
        sleep 0.5
    done
    fail "the main window cannot take the focus"
}
# Clicks at ($2, $3) from the bottom right corner of window $1.
click_from_corner() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + WIDTH - $2)) $((Y + HEIGHT - $3)) click 1
}

cp "$app/demo.slv" "$work/demo.slv"
"$app/EaselTool" "$work/demo.slv" &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" > /dev/null ||
    fail "no main window"
# Without a window manager nobody gives the window the focus: we do.
# A key dismisses the splash only once the program is ready, which may take a while under the
# sanitizers: ask again until the time line shows the cube's bar on track 2, where it is clicked.
bar=""
for _ in $(seq 1 30); do
    sleep 1
    focus_main
    xdotool key shift # only hides the splash: Shift alone has no command (Space plays)
    sleep 0.5
    xdotool key ctrl+t
    sleep 1.5
    bar=$(xwd -root -silent | "$convert" xwd:- -crop 1x1+568+89 -format "%[hex:p{0,0}]" info:)
    [ "$bar" = "8080FF" ] && break
done
[ "$bar" = "8080FF" ] || fail "no bar of the cube on the time line"
cube before

# Track 2 holds the cube; a double click on its bar at frame 5 opens its properties.
xdotool mousemove 568 89 click --repeat 2 --delay 80 1
editor=$(window "Property Editor Dialog")
[ -n "$editor" ] || fail "the double click opened no property editor"
xdotool windowfocus --sync "$editor"
xdotool key r Tab ctrl+a 0 period 2 5 Return # "Red" chosen by its first letter, 0.25 typed, Return closes
gone "Property Editor Dialog" || fail "Return did not close the property editor"
sleep 0.5
cube red
changed before red || fail "the camera view did not show the new colour"

# The value typed key by key is one edit: one Ctrl+Z gives the cube its colour back, Ctrl+Y the new one.
focus_main
xdotool key ctrl+z
sleep 0.5
cube undone
changed before undone && fail "one Ctrl+Z did not take the whole typed value back"
xdotool key ctrl+y
sleep 0.5
cube redone
changed red redone && fail "Ctrl+Y did not type the value again"

# The cube's scripts: a line that cannot run is named when Close saves it; the second Close closes.
xdotool mousemove 568 89 click --repeat 2 --delay 80 1
editor=$(window "Property Editor Dialog")
[ -n "$editor" ] || fail "the second double click opened no property editor"
xdotool windowfocus --sync "$editor"
xdotool key Tab space # past the empty value field to Scripts
scripts=$(window "Script Editor Dialog")
[ -n "$scripts" ] || fail "Scripts opened no script editor"
xdotool windowfocus --sync "$scripts"
xdotool key ctrl+End Return
xdotool type --delay 15 "Cube1.Red = 1"
xdotool key Return
xdotool type --delay 15 "jump 5"
click_from_corner "$scripts" 50 22
sleep 1
[ -n "$(xdotool search --onlyvisible --name "^Script Editor Dialog\$")" ] || fail "a faulty script closed the editor unannounced"
click_from_corner "$scripts" 50 22
gone "Script Editor Dialog" || fail "the second Close did not close the script editor"
xdotool windowfocus --sync "$editor"
xdotool key Escape
gone "Property Editor Dialog" || fail "Escape did not close the property editor"

# Play, click the cube: the script fails on line 5; Yes opens it there.
xdotool mousemove 210 30 click 1 # the camera view's title: the view becomes the active one
focus_main
xdotool key Return
sleep 1
click_cube_until error_box || fail "the faulty script raised no error box"
xdotool windowfocus --sync "$box"
xdotool key Return # Yes
scripts=$(window "Script Editor Dialog")
[ -n "$scripts" ] || fail "Yes opened no script editor"
xdotool windowfocus --sync "$scripts"
# The failing line is selected: what is typed replaces it.
xdotool type --delay 15 "Cube1.Red = 0.5"
click_from_corner "$scripts" 50 22
gone "Script Editor Dialog" || fail "the mended script did not close the editor"

focus_main
xdotool key Return
sleep 1
cube played
click_cube_until grown || fail "the mended script changed nothing"
sleep 1
[ -z "$(xdotool search --onlyvisible --name "^Script Error\$")" ] || fail "the mended script still fails"

kill "$pid"
wait "$pid" 2>/dev/null
rm -rf "$work"
echo "The editors worked through EaselTool"
