#!/usr/bin/env bash
# Configures and builds into build/ (or $NIVARO_BUILD_DIR). Optimised without debug information:
# with it the tree takes several gigabytes, more than a small machine's temporary space can spare.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NIVARO_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
