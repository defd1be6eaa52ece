#!/bin/bash
# Builds the GUI-free test programs with AddressSanitizer and UndefinedBehaviorSanitizer (leak
# detection on; float-cast-overflow added, GCC's "undefined" leaves it out) in build-asan/ and runs
# each one whole. The programs are those CTest labels senza_schermi (the configure step lists them
# in build-asan/tests/programmi-senza-schermi.txt); the screen tests are not included.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitizers="-fsanitize=address,undefined,float-cast-overflow"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DNIVARO_TESTS=ON \
    -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer -O1" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
mapfile -t programmi < <(grep -v '^$' build-asan/tests/programmi-senza-schermi.txt)
if [ "${#programmi[@]}" -eq 0 ]; then
    echo "No GUI-free test program listed in build-asan/tests/programmi-senza-schermi.txt"
    exit 1
fi
cmake --build build-asan -j"${NIVARO_JOBS:-3}" --target "${programmi[@]}"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen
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
