#!/usr/bin/env bash
# Installs what is missing, checks that the package list covers the build, builds everything and
# runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/check-packages.sh"
"$root/scripts/build.sh" -DNIVARO_TESTS=ON -DNIVARO_BENCH=ON  # benchmarks are built, not run
build="${NIVARO_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "${NIVARO_JOBS:-$(nproc)}"
