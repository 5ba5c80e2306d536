#!/usr/bin/env bash
# Installs what is missing, builds the release app folder and starts the most useful program in it.
#   scripts/run.sh            the authoring tool on the demo project
#   scripts/run.sh --viewer   the standalone viewer on the demo project
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLVANE_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
app="$build/app"

mode="${1:-}"
if [ "$mode" = "--viewer" ] && [ -x "$app/SolvaneViewer" ]; then
    echo "Running: $app/SolvaneViewer $app/demo.slv"
    exec "$app/SolvaneViewer" "$app/demo.slv"
fi
if [ -x "$app/EaselTool" ]; then
    # A project on the command line opens in the camera view; until the demo project is built, the
    # authoring tool starts with a new project.
    if [ -f "$app/demo.slv" ]; then
        echo "Running: $app/EaselTool $app/demo.slv"
        exec "$app/EaselTool" "$app/demo.slv"
    fi
    echo "Running: $app/EaselTool"
    exec "$app/EaselTool"
fi
if [ -x "$app/SolvaneViewer" ] && [ -f "$app/demo.slv" ]; then
    echo "Running: $app/SolvaneViewer $app/demo.slv"
    exec "$app/SolvaneViewer" "$app/demo.slv"
fi
if [ -x "$app/tools/cobinfo" ] && [ -d /usr/share/assimp/models/COB ]; then
    echo "Running: $app/tools/cobinfo on the sample COB models"
    exec "$app/tools/cobinfo" /usr/share/assimp/models/COB/*.cob
fi
echo "Built the app folder $app (no program to launch yet):"
ls -l "$app"
