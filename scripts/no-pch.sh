#!/usr/bin/env bash
# Compiles sources each on its own (no precompiled header, no batches of files), in build-nopch/ and
# unoptimised, as only the compile matters: a file that uses a type it does not include fails here,
# while in the normal build a file compiled before it in the same batch can hide the include.
# Every error is listed in one go.
#
#   ./scripts/no-pch.sh                 every source (program, tests, benchmarks, tools)
#   ./scripts/no-pch.sh --changed [REV] only the sources a change touches: those changed since REV
#                                       (default HEAD, so the uncommitted change; untracked files
#                                       count) and those that include a changed header directly
#
# NIVARO_JOBS sets how many compile jobs run at once (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-nopch"
jobs="${NIVARO_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "NIVARO_JOBS must be a positive whole number, not '$jobs'" >&2
    exit 1
fi
changed=0
base=HEAD
if (($#)) && [ "$1" = "--changed" ]; then
    changed=1
    [ $# -lt 2 ] || base="$2"
elif (($#)); then
    echo "usage: $0 [--changed [REV]]" >&2
    exit 1
fi
launcher=()
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The moc step of a program waits for no library it links, so one object builds on its own.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DNIVARO_PCH=OFF -DNIVARO_UNITY=OFF -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF \
    -DNIVARO_TESTS=ON -DNIVARO_BENCH=ON "${launcher[@]}" >/dev/null
if ((!changed)); then
    cmake --build "$build" --parallel "$jobs" -- -k 0
    exit
fi

cd "$root"
mapfile -t files < <({
    git diff --name-only "$base" -- src tests tools bench
    git ls-files --others --exclude-standard -- src tests tools bench
} | sort -u)
sources=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    case "$f" in
    *.cpp) sources+=("$f") ;;
    *.h)
        # Headers are included as "<folder>/<file>.h" from src/, or from tests/ for the test support.
        name="${f#src/}"
        name="${name#tests/}"
        mapfile -t users < <(git grep -l -F "#include \"$name\"" -- '*.cpp' || true)
        sources+=("${users[@]}")
        ;;
    esac
done
if ((${#sources[@]} == 0)); then
    echo "No source changed since $base."
    exit 0
fi
# The objects of those sources, from the compile database of the folder.
mapfile -t objects < <(python3 - "$build/compile_commands.json" "$root" "${sources[@]}" <<'EOF'
import json, os, shlex, sys
database, root, wanted = sys.argv[1], sys.argv[2], {os.path.join(sys.argv[2], s) for s in sys.argv[3:]}
for entry in json.load(open(database)):
    if os.path.normpath(os.path.join(entry["directory"], entry["file"])) in wanted:
        words = shlex.split(entry["command"])
        print(entry.get("output") or words[words.index("-o") + 1])
EOF
)
echo "Compiling ${#objects[@]} objects of ${#sources[@]} changed sources without the precompiled headers."
((${#objects[@]})) || exit 0
cmake --build "$build" --parallel "$jobs" --target "${objects[@]}" -- -k 0
