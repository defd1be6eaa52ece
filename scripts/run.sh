#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the demo installation.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DNIVARO_TESTS=OFF
build="${NIVARO_BUILD_DIR:-$root/build}"
exec "$build/NivaroPP" "$@"
