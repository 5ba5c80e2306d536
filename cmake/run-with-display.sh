#!/bin/sh
# Runs a test that needs an X server: on the display it was given, or on a private Xvfb.
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
