#!/bin/bash
# Builds the GUI-free test programs with AddressSanitizer and UndefinedBehaviorSanitizer (leak
# detection on) in build-asan/ and runs each one whole. The screen tests are not included.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DNIVARO_TESTS=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -O1" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
programmi=(test_platform_vb test_platform_ini test_platform_dao test_platform_sheet test_common test_data
    test_valuation test_check_engine test_clients_engine test_products_engine test_movements_engine
    test_mandates_engine test_personalisation_engine test_situation_engine test_visits_engine
    test_analyses_engine test_pensions_engine test_tools)
cmake --build build-asan -j"$(nproc)" --target "${programmi[@]}"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen
falliti=0
for p in "${programmi[@]}"; do
    if ! "build-asan/tests/$p"; then
        echo "FAILED under the sanitizers: $p"
        falliti=$((falliti + 1))
    fi
done
echo "$((${#programmi[@]} - falliti)) passed, $falliti failed"
[ "$falliti" -eq 0 ]
