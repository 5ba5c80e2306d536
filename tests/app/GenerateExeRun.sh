#!/bin/sh
# File > Generate EXE typed into the real program on an X display as a user would: the demo
# opened from the command line, the menu and the viewer's save dialog worked with the keyboard,
# then the generated viewer started in a window and ended with Escape, which must exit with 0.
# Usage: GenerateExeRun.sh APP_FOLDER
set -u
app="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/solvane-generate-run.XXXXXX")
# The program keeps its settings (recent projects, the last folder) here, not in the user's.
export XDG_CONFIG_HOME="$work/config"
export XDG_STATE_HOME="$work/state"
program="$work/out folder/Demo Viewer"
fail() {
    echo "FAIL: $*" >&2
    [ -n "${easel:-}" ] && kill "$easel" 2>/dev/null
    [ -n "${viewer:-}" ] && kill "$viewer" 2>/dev/null
    rm -rf "$work"
    exit 1
}
mkdir "$work/out folder"
cp "$app/demo.slv" "$work/demo.slv"

"$app/EaselTool" "$work/demo.slv" &
easel=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" | head -n 1)
[ -n "$window" ] || fail "no main window"
# File > Generate EXE: the fifth item, after New, Open, Save and Save As. The splash waits for a
# key once the plug-ins are loaded, and a busy machine may open the menu late: Escape (which only
# hides the splash, closes a menu or stops playback) and ask again until the dialog shows.
# Without a window manager nobody gives the window the focus: we do.
# The main window is made again when its first OpenGL view opens: look it up each time.
main_window() {
    xdotool search --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" | tail -n 1
}
dialog=""
for _ in $(seq 1 10); do
    window=$(main_window)
    xdotool windowfocus --sync "$window"
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    sleep 0.5
    xdotool key alt+f
    sleep 1
    # Keys typed at once can outrun the menu: one at a time.
    for key in Down Down Down Down Return; do
        xdotool key "$key"
        sleep 0.3
    done
    dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "Save As" | grep -v "^$window$" | head -n 1)
    [ -n "$dialog" ] && break
done
[ -n "$dialog" ] || fail "Generate EXE showed no save dialog"
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$program"
xdotool key Return

for _ in $(seq 1 120); do
    [ -x "$program" ] && [ -f "$work/out folder/Plugins/SolvaneCore.so" ] && break
    sleep 0.5
done
[ -x "$program" ] || fail "no viewer program was generated"
sleep 1
[ -e "$app/obj/temp.sl\$" ] && fail "the project copy obj/temp.sl\$ was left behind"

# The program quits cleanly through its menu.
for _ in $(seq 1 10); do
    xdotool windowfocus --sync "$(main_window)" 2>/dev/null
    xdotool key alt+f
    sleep 1
    xdotool key x
    # A modified project asks first: its changes are not kept.
    sleep 0.5
    xdotool key alt+d
    for _ in $(seq 1 10); do
        kill -0 "$easel" 2>/dev/null || break 2
        sleep 0.3
    done
    xdotool key Escape Escape
done
wait "$easel"
status=$?
easel=""
[ "$status" -eq 0 ] || fail "EaselTool ended with status $status"

# The generated viewer, started from its own folder's neighbour, plays in a window.
cd "$work"
"$program" &
viewer=$!
shown=$(timeout 60 xdotool search --sync --onlyvisible --name "^Solvane Viewer - embedded project$" | head -n 1)
[ -n "$shown" ] || fail "the generated viewer showed no window"
sleep 1
xdotool windowfocus --sync "$shown"
xdotool key Escape
for _ in $(seq 1 50); do
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$viewer" 2>/dev/null && fail "Escape did not end the generated viewer"
wait "$viewer"
status=$?
viewer=""
[ "$status" -eq 0 ] || fail "the generated viewer ended with status $status"
rm -rf "$work"
echo "Generate EXE made a viewer that played and quit cleanly"
