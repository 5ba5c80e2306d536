#!/bin/sh
# The real program on the demo project, driven from outside as a user would: what is saved after
# playing (its frame scripts fade the title) and stopping is, byte for byte, what was saved before
# playing; both programs name the same version. Each instance's record holds its values at the
# current frame, so every copy is saved at frame 1 (Backspace while stopped).
# Usage: EaselToolPlayRun.sh APP_FOLDER
set -u
app="$1"
scratch=$(mktemp -d)
# The program keeps its settings (recent projects, the last folder) here, not in the user's.
export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state"
pid=
fail() {
    echo "FAIL: $*" >&2
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$scratch"
    exit 1
}

easel=$("$app/EaselTool" --version | awk '{print $NF}')
viewer=$("$app/SolvaneViewer" --version | awk '{print $NF}')
[ -n "$easel" ] && [ "$easel" = "$viewer" ] || fail "EaselTool says version '$easel', SolvaneViewer '$viewer'"

cp "$app/demo.slv" "$scratch/demo.slv"
"$app/EaselTool" "$scratch/demo.slv" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" | head -n 1)
[ -n "$window" ] || fail "no main window"
# Without a window manager nobody gives the window the focus: we do.
sleep 1
xdotool windowfocus --sync "$window"
xdotool key Return   # only hides the splash
sleep 0.5

# File > Save As into `$1`, typed into the dialog as a user would.
save_as() {
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+shift+s
    dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^Save As$" | head -n 1)
    [ -n "$dialog" ] || fail "no Save As dialog"
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool type --delay 10 "$1"
    xdotool key Return
    for _ in $(seq 1 100); do
        [ -s "$1" ] && ! xdotool search --onlyvisible --name "^Save As$" > /dev/null 2>&1 && return
        sleep 0.2
    done
    fail "Save As did not write $1"
}

save_as "$scratch/before.slv"
xdotool windowfocus --sync "$window"
xdotool key Return   # Play
sleep 4
xdotool key Escape BackSpace   # Stop, then back to frame 1
sleep 0.5
save_as "$scratch/after-stop.slv"
cmp -s "$scratch/before.slv" "$scratch/after-stop.slv" || fail "playing changed the project saved after Stop"

xdotool windowfocus --sync "$window"
xdotool key Return   # Play
sleep 3
xdotool key BackSpace   # Rewind while playing: plays on from frame 1, as authored
sleep 2
xdotool key Escape BackSpace
sleep 0.5
save_as "$scratch/after-rewind.slv"
cmp -s "$scratch/before.slv" "$scratch/after-rewind.slv" || fail "playing changed the project saved after Rewind"

kill "$pid"
wait "$pid" 2>/dev/null
rm -rf "$scratch"
echo "A test run left the project as authored"
