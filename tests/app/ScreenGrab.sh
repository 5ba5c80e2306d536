# Sourced by the end-to-end runs. grab_screen FILE writes the whole screen to FILE as an XWD image.
# Under a heavy load xwd can fail with BadMatch or BadWindow when a window maps or unmaps while it
# reads the screen: it tries again a few times before it reports the failure.
grab_screen() {
    for attempt in 1 2 3 4; do
        xwd -root -silent > "$1" 2>/dev/null && return 0
        sleep 0.3
    done
    xwd -root -silent > "$1"
}
