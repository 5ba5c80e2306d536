#!/bin/sh
# Runs the real program without a project on an X display and looks at its main window as a user
# would: a menu opened before any view is drawn (not a black rectangle), and opening the first 3D
# view keeps the main window's X window (the same id, never a new window).
# Usage: MainWindowRun.sh APP_FOLDER
set -u
app="$1"
title="^Solvane 3D Multimedia Authoring Tool$"
shots=$(mktemp -d)
# Recovery copies of the user's own are not offered here.
export XDG_STATE_HOME="$shots/state"
pid=""
fail() {
    echo "FAIL: $*" >&2
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$shots"
    exit 1
}
# The mean brightness (0 to 1) of a part of the screen: WIDTHxHEIGHT+X+Y.
brightness() {
    import -window root -crop "$1" +repage "$shots/part.png" &&
        convert "$shots/part.png" -colorspace Gray -format "%[fx:mean]" info:
}
# Whether two brightness figures differ by more than 0.05.
differ() {
    awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d > 0.05 || d < -0.05) }'
}

"$app/EaselTool" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
[ -n "$window" ] || fail "no main window"
sleep 1
xdotool windowfocus --sync "$window"
xdotool key Return   # only hides the splash
sleep 0.5

# The File menu drops from the top left corner of the maximised window, over the empty work area.
menu_part="80x60+10+40"
before=$(brightness "$menu_part")
drawn=""
for _ in $(seq 1 20); do
    xdotool key alt+f
    sleep 0.5
    now=$(brightness "$menu_part")
    if differ "$now" "$before"; then
        drawn="$now"
        break
    fi
    xdotool key Escape Escape
done
[ -n "$drawn" ] || fail "the File menu did not appear"
awk -v b="$drawn" 'BEGIN { exit !(b > 0.3) }' || fail "the File menu is drawn black (brightness $drawn)"
xdotool key Escape Escape
sleep 0.5

# View > Camera (Ctrl+Q) opens the first OpenGL view in the work area.
view_part="100x100+100+150"
before=$(brightness "$view_part")
opened=""
for _ in $(seq 1 60); do
    [ -z "$opened" ] && xdotool key ctrl+q
    sleep 0.5
    if differ "$(brightness "$view_part")" "$before"; then
        opened=yes
        break
    fi
done
[ -n "$opened" ] || fail "View > Camera showed no view"
now=$(xdotool search --onlyvisible --name "$title" | head -n 1)
[ "$now" = "$window" ] || fail "opening the first view replaced the main window (X window $window, now $now)"
xwininfo -id "$window" | grep -q "IsViewable" || fail "the main window's X window $window is gone"

kill "$pid"
wait "$pid"
rm -rf "$shots"
echo "The main window drew its menu before any view and kept its X window $window when the first view opened"
