#!/bin/bash
# Builds test programs with AddressSanitizer and UndefinedBehaviorSanitizer (leak detection on;
# float-cast-overflow added, GCC's "undefined" leaves it out) in build-asan/ and runs each one whole.
#
#   scripts/sanitizers.sh                 the GUI-free programs (CTest label senza_schermi)
#   scripts/sanitizers.sh --schermi       those and the screen programs (label con_schermi: the
#                                         screens and their sweeps, headless)
#   scripts/sanitizers.sh test_app ...    only the programs named
#
# The configure step lists the two groups in build-asan/tests/programmi-senza-schermi.txt and
# programmi-con-schermi.txt. GTEST_FILTER narrows every program to the cases it names. NIVARO_JOBS
# sets the compile jobs (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
schermi=0
nominati=()
for a in "$@"; do
    case "$a" in
    --schermi) schermi=1 ;;
    -*)
        echo "Unknown option '$a' (only --schermi, or names of test programs)" >&2
        exit 2
        ;;
    *) nominati+=("$a") ;;
    esac
done
sanitizers="-fsanitize=address,undefined,float-cast-overflow"
launcher=()
# The compiler cache, as scripts/build.sh sets it: a second run rebuilds only what changed.
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
    export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DNIVARO_TESTS=ON \
    "${launcher[@]}" -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer -O1" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
if ((${#nominati[@]})); then
    programmi=("${nominati[@]}")
else
    mapfile -t programmi < <(grep -v '^$' build-asan/tests/programmi-senza-schermi.txt)
    if ((schermi)); then
        mapfile -t -O "${#programmi[@]}" programmi < <(grep -v '^$' build-asan/tests/programmi-con-schermi.txt)
    fi
fi
if [ "${#programmi[@]}" -eq 0 ]; then
    echo "No test program listed in build-asan/tests/programmi-*.txt"
    exit 1
fi
cmake --build build-asan -j"${NIVARO_JOBS:-3}" --target "${programmi[@]}"
# Leaks inside the system's font and display libraries are theirs, not the program's.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-soppressioni.txt:print_suppressions=0"
# Qt is built without frame pointers: the fast unwinder loses the stack of an allocation made inside
# it, and a suppression naming Qt's function then matches nothing. The slow one reads it whole.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
export NIVARO_SOURCE_DIR="$PWD"
falliti=0
for p in "${programmi[@]}"; do
    if ! "build-asan/tests/$p"; then
        echo "FAILED under the sanitizers: $p"
        falliti=$((falliti + 1))
    fi
done
echo "$((${#programmi[@]} - falliti)) passed, $falliti failed"
[ "$falliti" -eq 0 ]
