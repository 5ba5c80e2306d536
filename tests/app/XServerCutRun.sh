#!/bin/sh
# The X server cut from under the running programs: EaselTool editing a project through its test
# seam (so it keeps a recovery copy) and SolvaneViewer playing the demo, each on a private Xvfb that
# is then killed. Both must end by themselves without a sanitizer's report, and EaselTool's
# recovery copy must still be there for the next start.
# Usage: XServerCutRun.sh APP_FOLDER SCRATCH_FOLDER
set -u
app="$1"
scratch="$2"
easel=""
viewer=""
server=""

fail() {
    echo "FAIL: $*" >&2
    for p in $easel $viewer $server; do kill -9 "$p" 2>/dev/null; done
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/config/Solvane" "$scratch/state"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state"
printf '[General]\nAutosaveSeconds=0.2\n' > "$scratch/config/Solvane/EaselTool.conf"
cp "$app/demo.slv" "$scratch/author.slv" || fail "no demo project"

# A display of our own, whatever number is free.
exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$scratch/xvfb.txt" 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 1 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$scratch/display")"

SOLVANE_TEST_SEAM="$scratch/seam.log" "$app/EaselTool" "$scratch/author.slv" 2> "$scratch/easel.txt" &
easel=$!
"$app/SolvaneViewer" "$app/demo.slv" 2> "$scratch/viewer.txt" &
viewer=$!
for _ in $(seq 1 240); do
    grep -q "^copy " "$scratch/seam.log" 2>/dev/null && break
    kill -0 "$easel" 2>/dev/null || fail "EaselTool ended before its first recovery copy (see $scratch/easel.txt)"
    sleep 0.5
done
grep -q "^copy " "$scratch/seam.log" || fail "EaselTool wrote no recovery copy"
kill -0 "$viewer" 2>/dev/null || fail "the viewer ended before the X server was cut (see $scratch/viewer.txt)"

kill -9 "$server"
wait "$server" 2>/dev/null
server=""
# Each must end by itself, in a minute at most.
for name in easel viewer; do
    eval p=\$$name
    for _ in $(seq 1 120); do
        kill -0 "$p" 2>/dev/null || break
        sleep 0.5
    done
    kill -0 "$p" 2>/dev/null && fail "$name still runs a minute after its X server went"
    wait "$p" 2>/dev/null
    eval $name=""
done
for name in easel viewer; do
    if grep -E "Sanitizer|runtime error" "$scratch/$name.txt" > /dev/null; then
        cat "$scratch/$name.txt" >&2
        fail "$name ended with a sanitizer's report"
    fi
done
ls "$scratch/state/solvane/recovery/"*.slv > /dev/null 2>&1 || fail "EaselTool's recovery copy is gone"
echo "both programs ended without a report; the recovery copy is kept"
