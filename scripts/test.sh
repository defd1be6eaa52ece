#!/usr/bin/env bash
# Installs what is missing, checks that the package list covers the build, builds everything and
# runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${NIVARO_BUILD_DIR:-$root/build}"
# Its configure trace stays in the build folder, where the package check's own test reads it again.
"$root/scripts/check-packages.sh" --scratch "$build/check-packages"
"$root/scripts/build.sh" -DNIVARO_TESTS=ON -DNIVARO_BENCH=ON  # benchmarks are built, not run
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "${NIVARO_JOBS:-$(nproc)}"
