# Shell functions the end-to-end runs of EaselTool share; sourced by them. They read the caller's
# variables (scratch, app, project, pid, main_title, and the time line's colours ends and bar). A
# run that needs more from fail defines its own after sourcing this.

# Debian's ImageMagick, not whatever else answers to the name.
convert=/usr/bin/convert
[ -x "$convert" ] || convert=$(command -v magick || command -v convert)

# Reports the failure with a picture of the screen in $scratch/failed.png and ends the run.
fail() {
    echo "FAIL: $*" >&2
    xwd -root -silent > "$scratch/failed.xwd" 2>/dev/null && "$convert" "$scratch/failed.xwd" "$scratch/failed.png"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# grab_screen FILE writes the whole screen to FILE as an XWD image.
# Under a heavy load xwd can fail with BadMatch or BadWindow when a window maps or unmaps while it
# reads the screen: it tries again a few times before it reports the failure.
grab_screen() {
    for attempt in 1 2 3 4; do
        xwd -root -silent > "$1" 2>/dev/null && return 0
        sleep 0.3
    done
    xwd -root -silent > "$1"
}

# Waits up to a minute for the main window to show. A window that goes while xdotool walks the
# window tree makes a search fail: it looks again rather than trusting one waiting search.
wait_main_window() {
    for _ in $(seq 1 120); do
        xdotool search --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" > /dev/null 2>&1 && return 0
        sleep 0.5
    done
    fail "no main window"
}

# Gives the main window the keyboard, as a window manager would. The toolkit may replace the
# native window while the program starts, so a window just found may be gone: look again.
focus_main() {
    for _ in $(seq 1 40); do
        window=$(xdotool search --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" | tail -n 1)
        [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null && return 0
        sleep 0.5
    done
    fail "the main window cannot take the keyboard"
}

# Waits for a visible window whose title matches and gives it the focus (there is no window
# manager). The main window is looked up each time, the newest of its name: it gets a new X window
# when the first OpenGL view opens in it.
focus() {
    for _ in $(seq 1 60); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
        if [ -n "$found" ] && xdotool windowfocus --sync "$found" 2>/dev/null; then
            sleep 0.5
            return 0
        fi
        sleep 1
    done
    return 1
}

# Chooses the item $1 places below the first of the Insert menu, from the keyboard. A menu still
# open from a key that came too early is closed first.
insert_item() {
    focus "$main_title" || fail "no main window"
    xdotool key Escape Escape
    sleep 0.5
    xdotool key alt+n
    sleep 1.5
    for _ in $(seq 1 "$1"); do xdotool key Down; done
    xdotool key Return
}

# Starts the program on the project and opens the time line; takes the screen as $1.png once the
# time line shows. A key dismisses the splash only once the program is ready, which may take a
# while under the sanitizers: ask again until the time line is there.
start() {
    "$app/EaselTool" "$project" &
    pid=$!
    wait_main_window
    for _ in $(seq 1 30); do
        sleep 1
        focus_main
        xdotool key shift # only hides the splash: Shift alone has no command (Space plays)
        sleep 0.5
        xdotool key ctrl+t
        sleep 1.5
        screen "$1"
        find_grid && return 0
    done
    fail "no time line on the screen (see $scratch/$1.png)"
}

# Ends the program through File > Exit, answering the question of a modified project with the keys
# $1: by default Alt+D, so that its changes are not kept; none when $1 is empty (a project that is
# not modified asks nothing). A busy machine may open the menu late: ask again.
quit() {
    answer=${1-alt+d}
    for _ in $(seq 1 10); do
        # Once the main window is gone the program is on its way out.
        xdotool search --onlyvisible --name "Solvane 3D Multimedia Authoring Tool\*?$" > /dev/null 2>&1 || break
        # A closed message box leaves the keyboard to nobody, without a window manager.
        focus_main
        xdotool key alt+f
        sleep 1
        xdotool key x
        sleep 1
        [ -n "$answer" ] && xdotool key "$answer"
        for _ in $(seq 1 10); do
            kill -0 "$pid" 2>/dev/null || break 2
            sleep 0.3
        done
        xdotool key Escape Escape
    done
    # Under the sanitizers the leak check at the end takes a while.
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.3
    done
    kill -0 "$pid" 2>/dev/null && fail "File > Exit did not end the program"
    wait "$pid" || { status=$?; pid=; fail "the program ended with status $status"; }
    pid=
}

# The screen as $1.png, and as text, one pixel a line: "x,y: (...) #RRGGBB ...".
screen() {
    grab_screen "$scratch/screen.xwd" || fail "no screenshot"
    "$convert" "$scratch/screen.xwd" "$scratch/$1.png"
    "$convert" "$scratch/screen.xwd" txt:- > "$scratch/screen.txt"
}

# Finds the time line's grid: the bar of track 1 starts at frame 1. Sets gx and gy.
find_grid() {
    for at in $(grep -m 200 "$ends" "$scratch/screen.txt" | cut -d: -f1); do
        gx=${at%,*}
        gy=$((${at#*,} - 2))
        [ "$(cell 2 1)" = "$bar" ] && [ "$(cell 1 1)" = "$ends" ] && return 0
    done
    return 1
}

# The colour of the middle of the cell of frame $1 in track $2.
cell() {
    x=$((gx + ($1 - 1) * 12 + 6))
    y=$((gy + ($2 - 1) * 18 + 9))
    grep -m 1 "^$x,$y:" "$scratch/screen.txt" | grep -o "#[0-9A-F]\{6\}" | head -n 1
}

# The middle of the cell of frame $1 in track $2, on the screen.
point() {
    echo "$((gx + ($1 - 1) * 12 + 6)) $((gy + ($2 - 1) * 18 + 9))"
}
