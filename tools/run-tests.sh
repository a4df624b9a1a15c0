#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# One build compiles every object once: clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# libFuzzer's coverage only in the fuzz targets and the libraries they link, the project's libraries
# shared, linked by lld where it is installed; the test programs, the benchmarks (built, not run)
# and the fuzz targets link the same libraries. Then CTest, then every fuzz target runs 5 seconds
# on its seed corpus. Before all, each source and header changed since tools/includes-checked is
# compiled alone (g++, syntax only). Each phase prints its wall and CPU time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

echo "== conflict text (no tracked file may hold a merge's conflict markers)"
bash tools/check-conflicts.sh

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    # Paths relative to this checkout, so that a clone in another folder reuses the objects of earlier builds.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    # The test and benchmark programs compile with a shared precompiled header: the cache may reuse
    # what was built with it only when told to trust the header's own checks.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi

# Unity builds: each library and program compiles its sources in batches of eight, so the Qt, standard
# library and GoogleTest headers are read once a batch rather than once a file; three times cheaper.
# Names local to a source file must therefore differ from those of the other files of its target.
unity=(-DCMAKE_UNITY_BUILD=ON)

# phase <name> <command...>: runs the command, then prints its wall time and the CPU time
# (user + system) of everything it started.
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $16 + $17}' "/proc/$1/stat"; }
phase() {
    local name=$1 start=$SECONDS me=$BASHPID ticks
    shift
    ticks=$(cpu_ticks "$me")
    "$@"
    echo "-- $name: $((SECONDS - start)) s wall, $((($(cpu_ticks "$me") - ticks) / hz)) s CPU"
}

echo "== includes (each source and header changed since tools/includes-checked compiles alone)"
# The unity batches below would hide a file that uses a header it does not include.
phase "includes" bash tools/check-includes.sh --since "$(cat tools/includes-checked)" build/includes "$jobs"

echo "== build (clang: AddressSanitizer + UndefinedBehaviorSanitizer, libFuzzer coverage where fuzzed)"
# Line tables (-g1) are all the sanitizers' reports need: half the objects of full debug information.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DK9RX_SANITIZE=ON -DK9RX_TESTS=ON -DK9RX_BENCH=ON -DK9RX_FUZZ=ON -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 "${unity[@]}" "${launcher[@]}" >/dev/null
phase "build" cmake --build build/test -j "$jobs"

echo "== tests"
export QT_QPA_PLATFORM=offscreen
# A 32 MB quarantine instead of 256: freed memory is reused sooner, so the window programs stop paying
# for fresh pages on every allocation (an eighth of their time). A use after free is still caught while
# the block is among the last 32 MB freed, which covers the order in which the tests free and reuse.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=32
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Two test programs a core: the window programs wait on events, the console and the X server for part
# of their time, and one program a core left a third of the CPU idle (two cores: 346 s against 436 s).
phase "tests" ctest --test-dir build/test --output-on-failure -j "$((jobs * 2))" | tee build/test/ctest.log

echo "== fuzz runs"
phase "fuzz runs" bash tools/run-fuzz.sh build/test 5

# The test summary again, as the closing line.
grep -E "tests passed|tests failed" build/test/ctest.log | tail -n 1
