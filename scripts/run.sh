#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the demo installation. The demo
# installation is made on the first run, outside the repository; an existing one is kept.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${NIVARO_BUILD_DIR:-$root/build}"
# Only the program and its set-up tool. A folder already configured keeps its options (the test
# command's among them), so running and testing in turn never reconfigure or relink each other.
if [ -f "$build/CMakeCache.txt" ]; then
    "$root/scripts/build.sh" --target NivaroPP --target NivaroSetup
else
    "$root/scripts/build.sh" -DNIVARO_TESTS=OFF --target NivaroPP --target NivaroSetup
fi
demo="${XDG_DATA_HOME:-$HOME/.local/share}/NivaroPP/demo"
ini="${XDG_CONFIG_HOME:-$HOME/.config}/NivaroPP.ini"
if [ -f "$build/NivaroPP.ini" ]; then
    echo "File INI principale: $build/NivaroPP.ini"
elif [ -f "$ini" ]; then
    echo "File INI principale: $ini"
elif [ -f "$demo/dati/DEMO/DezuVU.mdb" ]; then
    # The demo data are there but the INI file was removed: write a new one, keep the data.
    "$build/tools/NivaroSetup" ini --dir "$demo" --ini "$ini"
else
    "$build/tools/NivaroSetup" demo --dir "$demo" --ini "$ini"
    echo "Installazione dimostrativa creata in $demo"
fi
exec "$build/NivaroPP" "$@"
