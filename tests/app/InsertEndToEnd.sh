#!/bin/sh
# Runs the real program as an author would: New, Insert > Cast Member with a model's path typed
# into the open dialog, Insert > Frame Script with a frame number typed into its dialog, Insert >
# Light, Play, Save As; then reads the saved project with slvcontainer: the model's data and its
# member record are in it, and a frame script and a light are on the time line.
# Usage: InsertEndToEnd.sh APP_FOLDER MODEL.cob
set -u
. "$(dirname "$0")/RunSupport.sh"
app="$1"
model="$2"
work=$(mktemp -d)
# The program keeps its settings (recent projects, the last folder) here, not in the user's.
export XDG_CONFIG_HOME="$work/config"
export XDG_STATE_HOME="$work/state"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    echo "Windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
    tail -n 30 "$work/out.log" >&2
    exit 1
}

main_title="Solvane 3D Multimedia Authoring Tool\*?$"

# Types a path into the file dialog titled $1 and accepts it.
answer_dialog() {
    focus "$1" || fail "no \"$1\" dialog"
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
focus "$main_title" || fail "no main window"
xdotool key Return   # only hides the splash
sleep 1
xdotool key ctrl+n
sleep 1

insert_item 0   # Cast Member
answer_dialog "^Open" "$model"
sleep 1
insert_item 1   # Frame Script, at frame 7
focus "^Insert Frame Script$" || fail "no frame-number dialog"
xdotool type --delay 50 " 7 "
sleep 0.3
xdotool key Return
sleep 1
insert_item 2   # Light
sleep 1

# The camera view, and Play for a moment.
focus "$main_title"
xdotool key ctrl+q
sleep 2
focus "$main_title"
xdotool key Return
sleep 2
xdotool key Escape
sleep 1

focus "$main_title"
xdotool key ctrl+shift+s
answer_dialog "^Save" "$work/inserted.slv"

# A busy machine may open the menu late: ask again until the program is gone.
for _ in $(seq 1 10); do
    focus "$main_title" || break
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
grep -q "FrameScript" "$work/timeline.bin" || fail "no frame script on the saved time line"
echo "Inserted a model, a frame script and a light, saved and read back"
