#!/usr/bin/env bash
# The package check must name a package the build loads files from when the list leaves it out.
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
grep -vx 'libqt6opengl6-dev' "$root/scripts/packages.txt" >"$work/packages.txt"
if "$root/scripts/check-packages.sh" --packages "$work/packages.txt" --scratch "$work/scratch" >"$work/out" 2>&1; then
    echo "the check passed a list without libqt6opengl6-dev"
    exit 1
fi
grep -q 'comes from libqt6opengl6-dev.*add libqt6opengl6-dev' "$work/out" || {
    cat "$work/out"
    echo "the check failed without naming libqt6opengl6-dev"
    exit 1
}
echo "1 passed, 0 failed"
