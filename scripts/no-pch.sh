#!/usr/bin/env bash
# Compiles every source (program, tests, benchmarks, tools) with the precompiled headers off, in
# build-nopch/ and unoptimised, as only the compile matters: a file that uses a type it does not
# include fails here while the precompiled header hides it. Every error is listed in one go.
# NIVARO_JOBS sets how many compile jobs run at once (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${NIVARO_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "NIVARO_JOBS must be a positive whole number, not '$jobs'" >&2
    exit 1
fi
cmake -S "$root" -B "$root/build-nopch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DNIVARO_TESTS=ON -DNIVARO_BENCH=ON >/dev/null
cmake --build "$root/build-nopch" --parallel "$jobs" -- -k 0
