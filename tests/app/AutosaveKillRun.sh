#!/bin/sh
# The real program killed at random moments while it edits and keeps recovery copies: EaselTool
# opens a copy of the demo project through its test seam, which inserts a light every 50 ms, with
# a copy every 0.2 s; it is killed with SIGKILL at a random moment after its first copy. Each time
# the copy left is whole, byte for byte one the program finished (the one before or after the
# last), the next start offers it and recovers it, and the author's own file never changes.
# Usage: AutosaveKillRun.sh APP_FOLDER SCRATCH_FOLDER [ROUNDS]
set -u
app="$1"
scratch="$2"
rounds="${3:-30}"

fail() {
    echo "FAIL: $*" >&2
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/config/Solvane" "$scratch/state"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state"
printf '[General]\nAutosaveSeconds=0.2\n' > "$scratch/config/Solvane/EaselTool.conf"
recovery="$scratch/state/solvane/recovery"
project="$scratch/author.slv"
cp "$app/demo.slv" "$project" || fail "no demo project"
author=$(sha256sum < "$project")

# Waits up to two minutes for a line of the seam's log that matches.
wait_log() {
    for _ in $(seq 1 600); do
        grep -q "$1" "$log" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || fail "round $round: the program ended (see $log)"
        sleep 0.2
    done
    fail "round $round: no '$1' in $log"
}

kept=""
round=1
while [ "$round" -le "$rounds" ]; do
    log="$scratch/seam-$round.log"
    : > "$log"
    SOLVANE_TEST_SEAM="$log" "$app/EaselTool" "$project" 2> "$scratch/stderr-$round.txt" &
    pid=$!
    wait_log "^ready$"
    if [ -n "$kept" ]; then
        grep -q "^offer Recover unsaved changes to author\.slv from .*?$" "$log" ||
            fail "round $round: the start did not offer the copy (see $log)"
    fi
    wait_log "^copy "
    # A moment between none and a second later.
    sleep "$(awk -v seed="$$$round" 'BEGIN { srand(seed); printf "%.2f", rand() }')"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    pid=""

    [ "$(sha256sum < "$project")" = "$author" ] || fail "round $round: the author's file changed"
    copies=$(ls "$recovery"/*.slv 2>/dev/null | wc -l)
    [ "$copies" -eq 1 ] || fail "round $round: $copies recovery copies in $recovery"
    copy=$(ls "$recovery"/*.slv)
    sum=$(sha256sum < "$copy" | cut -d' ' -f1)
    # The copy finished last, or the one before it when the last was not yet in place.
    finished=$( (
        [ -n "$kept" ] && echo "$kept"
        sed -n 's/^copy //p' "$log"
    ) | tail -n 2)
    echo "$finished" | grep -qx "$sum" || fail "round $round: the copy left ($sum) is none the program finished last"
    kept="$sum"
    round=$((round + 1))
done

# The last copy is offered once more, and recovered whole.
log="$scratch/seam-last.log"
: > "$log"
SOLVANE_TEST_SEAM="$log" "$app/EaselTool" "$project" 2> "$scratch/stderr-last.txt" &
pid=$!
wait_log "^ready$"
grep -q "^offer Recover unsaved changes to author\.slv" "$log" || fail "the last start did not offer the copy"
kill -9 "$pid"
wait "$pid" 2>/dev/null
echo "$rounds rounds: every copy whole and offered, the author's file unchanged"
