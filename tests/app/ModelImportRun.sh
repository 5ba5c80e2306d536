#!/bin/sh
# Inserts models of other formats into the real program as an author would: New, Insert > Light,
# Insert > Cast Member on an OBJ and on a glTF model of the importer's test models (typed into the
# open dialog), both members dragged from the cast list onto the time line, Play, Save As, exit;
# then the saved project opened again, File > Generate EXE, and the generated viewer's batch
# picture of frame 1 must show the models. The project file must hold both models as COB data.
# Usage: ModelImportRun.sh APP_FOLDER SCRATCH_FOLDER
set -u
app="$1"
scratch="$2"
# The program keeps its settings (recent projects, the last folder) here, not in the user's.
export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state"
models=/usr/share/assimp/models
obj="$models/OBJ/WusonOBJ.obj"
gltf="$models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"
. "$(dirname "$0")/RunSupport.sh"
rm -rf "$scratch"
mkdir -p "$scratch/out"
fail() {
    echo "FAIL: $*" >&2
    xwd -root -silent > "$scratch/failed.xwd" 2>/dev/null && "$convert" "$scratch/failed.xwd" "$scratch/failed.png"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    echo "Windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
    tail -n 30 "$scratch/out.log" >&2
    exit 1
}
[ -f "$obj" ] && [ -f "$gltf" ] || { echo "assimp-testmodels is not installed: skipped"; exit 0; }

# The time line's bar colours, and the cell edges of the cast list in the toolkit's default
# palette: shadow above and left, highlight below and right, button face inside.
ends="#4040FF"
bar="#8080FF"
shadow="#9F9F9F"
highlight="#FFFFFF"
face="#EFEFEF"
main_title="Solvane 3D Multimedia Authoring Tool\*?$"

# Types a path into the file dialog titled $1 and accepts it; waits until it has closed.
answer_dialog() {
    focus "$1" || fail "no \"$1\" dialog"
    xdotool type --delay 20 "$2"
    sleep 0.3
    xdotool key Return
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the \"$1\" dialog stayed open"
}

# The cast list's cells: every pixel in shadow with the face inside it, shadow edges 20 pixels on
# to the right and down, and highlight edges at the cell's right (59 on) and bottom (55 down).
# Prints their top-left corners, top to bottom, left to right.
cast_cells() {
    awk -v s="$shadow" -v h="$highlight" -v f="$face" '
        { split($1, p, ":"); c[p[1]] = $3 }
        END {
            for (k in c) {
                if (c[k] != s) continue
                split(k, xy, ",")
                x = xy[1] + 0; y = xy[2] + 0
                if (c[(x + 1) "," (y + 1)] != f || c[(x + 20) "," y] != s || c[x "," (y + 20)] != s) continue
                if (c[(x + 59) "," (y + 20)] != h || c[(x + 20) "," (y + 55)] != h) continue
                print y, x
            }
        }' "$scratch/screen.txt" | sort -n -k1,1 -k2,2 | awk '{ print $2 "," $1 }'
}

# Drags the cast list cell at $1 onto frame 1 of track $2 in small steps, as a hand moves.
drag_member() {
    mx=${1%,*}
    my=${1#*,}
    xdotool mousemove $((mx + 30)) $((my + 28))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mousemove $((mx + 40)) $((my + 20))
    sleep 0.2
    for step in 12 6 1; do
        xdotool mousemove $(point $step "$2")
        sleep 0.3
    done
    xdotool mouseup 1
    sleep 1
}

"$app/EaselTool" > "$scratch/out.log" 2>&1 &
pid=$!
focus "$main_title" || fail "no main window"
xdotool key Return   # only hides the splash
sleep 1
xdotool key ctrl+n
sleep 1
insert_item 2   # Light: white, on track 1 from frame 1
sleep 1
insert_item 0   # Cast Member
answer_dialog "^Open" "$obj"
sleep 2
insert_item 0
answer_dialog "^Open" "$gltf"
sleep 2

opened=
for _ in $(seq 1 20); do
    focus "$main_title"
    xdotool key ctrl+q
    sleep 1
    xdotool key ctrl+t
    sleep 1
    xdotool key ctrl+l
    sleep 1.5
    screen opened
    find_grid && [ "$(cast_cells | wc -l)" -ge 2 ] && opened=1 && break
done
[ -n "$opened" ] || fail "no time line with the light, or fewer than two cast members (see $scratch/opened.png)"
cells=$(cast_cells)
drag_member "$(echo "$cells" | sed -n 1p)" 2
drag_member "$(echo "$cells" | sed -n 2p)" 3
screen dropped
for track in 2 3; do
    [ "$(cell 1 $track)" = "$ends" ] && [ "$(cell 2 $track)" = "$bar" ] ||
        fail "no new bar in track $track (see $scratch/dropped.png)"
done

# Play for a moment, stop, rewind.
focus "$main_title"
xdotool key Return
sleep 2
xdotool key Escape
sleep 0.5
xdotool key BackSpace
sleep 1
screen played

focus "$main_title"
xdotool key ctrl+shift+s
answer_dialog "^Save" "$scratch/models.slv"
sleep 1
quit

[ -f "$scratch/models.slv" ] || fail "Save As wrote no project"
contents=$("$app/tools/slvcontainer" list "$scratch/models.slv") || fail "slvcontainer cannot read the project"
for name in WusonOBJ BoxTextured; do
    echo "$contents" | grep -q "^@$name[[:space:]]" || fail "no element @$name in: $contents"
    "$app/tools/slvcontainer" extract "$scratch/models.slv" "@$name" "$scratch/$name.cob" || fail "no data of $name"
    "$app/tools/cobinfo" "$scratch/$name.cob" > /dev/null || fail "the saved $name is no COB model"
done
"$app/tools/slvcontainer" extract "$scratch/models.slv" @@TIME_LINE@ "$scratch/timeline.bin" || fail "no time line"
[ "$(grep -ao "Instance3D" "$scratch/timeline.bin" | wc -l)" -ge 2 ] || fail "fewer than two models on the time line"

# Opened again, the project generates a viewer.
"$app/EaselTool" "$scratch/models.slv" > "$scratch/out.log" 2>&1 &
pid=$!
focus "$main_title" || fail "the saved project does not open"
program="$scratch/out/Models Viewer"
dialog=
for _ in $(seq 1 10); do
    focus "$main_title"
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    sleep 0.5
    xdotool key alt+f
    sleep 1
    for key in Down Down Down Down Return; do
        xdotool key "$key"
        sleep 0.3
    done
    dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "Save As" | tail -n 1)
    [ -n "$dialog" ] && break
done
[ -n "$dialog" ] || fail "Generate EXE showed no save dialog"
answer_dialog "Save As" "$program"
for _ in $(seq 1 120); do
    [ -x "$program" ] && [ -f "$scratch/out/Plugins/SolvaneCore.so" ] && break
    sleep 0.5
done
[ -x "$program" ] || fail "no viewer program was generated"
sleep 2
quit

# The generated viewer's picture of frame 1: the models cover a good part of it.
"$program" --frames 1-1 --size 320x240 --output "$scratch/pics" > "$scratch/viewer.log" 2>&1 ||
    fail "the generated viewer failed: $(cat "$scratch/viewer.log")"
picture="$scratch/pics/frame-0001.png"
[ -f "$picture" ] || fail "the generated viewer wrote no picture"
background=$("$convert" "$picture" -format "%[pixel:p{0,0}]" info:)
covered=$("$convert" "$picture" -fuzz 3% -fill black -opaque "$background" -fill white +opaque black \
    -format "%[fx:int(mean*w*h)]" info:)
[ "$covered" -gt 600 ] || fail "the viewer's picture shows $covered pixels of the models (see $picture)"
echo "Imported an OBJ and a glTF model, placed, played, saved, reopened and generated a viewer ($covered model pixels)"
