#!/usr/bin/env bash
# The package check must name a package the build loads files from when the list leaves it out.
set -euo pipefail
# The second argument, when given, is the scratch folder of the test command's own package check:
# its configure trace is checked again against the shorter list instead of configuring once more.
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
grep -vx 'libqt6opengl6-dev' "$root/scripts/packages.txt" >"$work/packages.txt"
scratch=("--scratch" "$work/scratch")
if [ $# -ge 2 ] && [ -f "$2/configured" ]; then
    scratch=("--scratch" "$2" "--reuse")
fi
if "$root/scripts/check-packages.sh" --packages "$work/packages.txt" "${scratch[@]}" >"$work/out" 2>&1; then
    echo "the check passed a list without libqt6opengl6-dev"
    exit 1
fi
grep -q 'comes from libqt6opengl6-dev.*add libqt6opengl6-dev' "$work/out" || {
    cat "$work/out"
    echo "the check failed without naming libqt6opengl6-dev"
    exit 1
}
echo "1 passed, 0 failed"
