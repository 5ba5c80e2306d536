#!/bin/sh
# Runs the real program from the app folder on an X display: the command line's answers, then a
# start with every plug-in, the splash dismissed by a key, and File > Exit, which must end the
# program cleanly (under the sanitizers: without a leak or a crash).
# Usage: EaselToolRun.sh APP_FOLDER
set -u
app="$1"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The command line is answered before any window or OpenGL object exists: without a display, and
# (under the sanitizers) without a leak.
env -u DISPLAY -u WAYLAND_DISPLAY "$app/EaselTool" --help | grep -q "^Usage: EaselTool" ||
    fail "--help prints no usage"
env -u DISPLAY -u WAYLAND_DISPLAY "$app/EaselTool" --version | grep -q "^EaselTool" ||
    fail "--version prints no version"
env -u DISPLAY -u WAYLAND_DISPLAY "$app/EaselTool" --no-such-option 2>/dev/null
[ $? -eq 2 ] || fail "a wrong option does not exit with status 2"
"$app/EaselTool" -platform 2>/dev/null
[ $? -eq 2 ] || fail "a toolkit option without its value does not exit with status 2"

# Recovery copies of the user's own are not offered here.
state=$(mktemp -d)
XDG_STATE_HOME="$state" "$app/EaselTool" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" | head -n 1)
[ -n "$window" ] || { kill "$pid"; fail "no main window"; }
# Without a window manager nobody gives the window the focus: we do.
sleep 1
xdotool windowfocus --sync "$window"
xdotool key Return   # only hides the splash
sleep 0.5
# A busy machine may open the menu late: ask again until the program is gone.
for _ in $(seq 1 10); do
    xdotool key alt+f
    sleep 1
    xdotool key x
    # A modified project asks first: its changes are not kept.
    sleep 0.5
    xdotool key alt+d
    for _ in $(seq 1 10); do
        kill -0 "$pid" 2>/dev/null || break 2
        # Once the main window is gone the program is on its way out: the leak check at its end
        # takes as long as it takes.
        xdotool search --onlyvisible --name "^Solvane 3D Multimedia Authoring Tool$" > /dev/null || break 2
        sleep 0.3
    done
    xdotool key Escape Escape
done
if xdotool search --onlyvisible --name "^Solvane 3D Multimedia Authoring Tool$" > /dev/null; then
    kill "$pid"
    fail "File > Exit did not end the program"
fi
wait "$pid"
status=$?
rm -rf "$state"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "EaselTool started and quit cleanly"
