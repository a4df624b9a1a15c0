#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Tests run in one sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer);
# benchmarks are built (not run) in release; fuzz targets get a short run on their seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

echo "== benchmarks (release build)"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DK9RX_TESTS=OFF -DK9RX_BENCH=ON \
    -DK9RX_APP=OFF "${launcher[@]}" >/dev/null
cmake --build build/bench -j "$jobs"

echo "== fuzz targets (clang, libFuzzer)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang -DK9RX_TESTS=OFF -DK9RX_FUZZ=ON -DK9RX_APP=OFF "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j "$jobs" --target k9_fuzz_targets
bash tools/run-fuzz.sh build/fuzz 10

echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK9RX_SANITIZE=ON -DK9RX_TESTS=ON \
    "${launcher[@]}" >/dev/null
cmake --build build/test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$jobs"
