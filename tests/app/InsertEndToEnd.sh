#!/bin/sh
# Runs the real program as an author would: New, Insert > Cast Member with a model's path typed
# into the open dialog, Insert > Light, Play, Save As; then reads the saved project with
# slvcontainer: the model's data and its member record are in it, and a light is on the time line.
# Usage: InsertEndToEnd.sh APP_FOLDER MODEL.cob [SCREENSHOT.png]
set -u
app="$1"
model="$2"
shot="${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    tail -n 30 "$work/out.log" >&2
    exit 1
}

# Waits for a visible window whose title matches, gives it the focus (there is no window manager)
# and prints its id.
focus() {
    found=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
    [ -n "$found" ] || return 1
    xdotool windowactivate --sync "$found" 2>/dev/null || xdotool windowfocus --sync "$found"
    sleep 0.5
    echo "$found"
}

# Types a path into the file dialog titled $1 and accepts it.
answer_dialog() {
    focus "$1" > /dev/null || fail "no \"$1\" dialog"
    xdotool type --delay 20 "$2"
    sleep 0.3
    xdotool key Return
    # The dialog closes once the program took the answer.
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the \"$1\" dialog stayed open"
}

"$app/EaselTool" > "$work/out.log" 2>&1 &
pid=$!
main=$(focus "^Solvane 3D Multimedia Authoring Tool") || fail "no main window"
xdotool key Return   # only hides the splash
sleep 0.5
xdotool key ctrl+n
sleep 0.5

# Insert > Cast Member: the Insert menu opens on its first item.
xdotool windowfocus --sync "$main"
xdotool key alt+n
sleep 0.7
xdotool key Return
answer_dialog "^Open" "$model"
sleep 1

# Insert > Light, then the camera view and Play.
xdotool windowfocus --sync "$main"
xdotool key alt+n
sleep 0.7
xdotool key Down Down Return
sleep 0.5
xdotool key ctrl+q
sleep 1
xdotool key Return
sleep 2
xdotool key Escape
if [ -n "$shot" ]; then
    xwd -root -silent > "$work/screen.xwd" && convert "$work/screen.xwd" "$shot"
fi

xdotool windowfocus --sync "$main"
xdotool key ctrl+shift+s
answer_dialog "^Save" "$work/inserted.slv"

xdotool windowfocus --sync "$main"
xdotool key alt+f
sleep 0.7
xdotool key x
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "File > Exit did not end the program"
wait "$pid" || fail "the program ended with status $?: $(cat "$work/out.log")"
pid=

[ -f "$work/inserted.slv" ] || fail "Save As wrote no project"
name=$(basename "$model" .cob)
contents=$("$app/tools/slvcontainer" list "$work/inserted.slv") || fail "slvcontainer cannot read the project"
echo "$contents" | grep -q "^@$name[[:space:]]" || fail "no element @$name in: $contents"
"$app/tools/slvcontainer" extract "$work/inserted.slv" @@CAST_LIST@ "$work/castlist.bin" || fail "no cast list"
grep -q "CastMember3D" "$work/castlist.bin" || fail "the cast list holds no model"
grep -aq "@$name" "$work/castlist.bin" || fail "the cast list does not name @$name"
"$app/tools/slvcontainer" extract "$work/inserted.slv" "@$name" "$work/model.cob" || fail "no model data"
cmp -s "$model" "$work/model.cob" || fail "the model's data differs from the file"
"$app/tools/slvcontainer" extract "$work/inserted.slv" @@TIME_LINE@ "$work/timeline.bin" || fail "no time line"
grep -q "Light" "$work/timeline.bin" || fail "no light on the saved time line"
echo "Inserted a model and a light, saved and read back"
