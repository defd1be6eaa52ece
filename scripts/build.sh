#!/usr/bin/env bash
# Configures and builds into build/ (or $NIVARO_BUILD_DIR). Optimised without debug information:
# with it the tree takes several gigabytes, more than a small machine's temporary space can spare.
# Arguments: CMake options for the configure step, and `--target <name>` (repeatable) to build only
# those targets instead of everything the folder is configured for. NIVARO_JOBS sets how many
# compile jobs run at once (default: every core), so that several builds can share one machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NIVARO_BUILD_DIR:-$root/build}"
jobs="${NIVARO_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "NIVARO_JOBS must be a positive whole number, not '$jobs'" >&2
    exit 1
fi
options=()
targets=()
# A compiler cache when there is one: paths below the parent of the checkout are hashed relative
# to it, so a clone in another folder reuses the objects of a build of the same sources; the
# precompiled headers' defines and time macros do not hold a hit back.
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
    export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
else
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
fi
while (($#)); do
    case "$1" in
    --target)
        targets+=("$2")
        shift 2
        ;;
    *)
        options+=("$1")
        shift
        ;;
    esac
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    "${options[@]}" >/dev/null
if ((${#targets[@]})); then
    cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"
else
    cmake --build "$build" --parallel "$jobs"
fi
