#!/usr/bin/env bash
# Runs the random online scenarios at length: TOTAL scenarios spread over JOBS processes, each with
# its own seed, every class or those named. Each process stops a class at its first failure and
# prints the shrunk replay; the summary counts the scenarios that ran clean per class.
#
#   tools/random-online.sh [TOTAL] [JOBS] [CLASSES]
#   tools/random-online.sh 100000 8                   # 100,000 scenarios on 8 cores, every class
#   tools/random-online.sh 20000 8 crossing,silence   # only those classes
#
# BUILD (default build/test) names the build folder; STRICT=1 fails on the known open classes too;
# SEED (default 1) numbers the first process's seed. Logs go to OUT (default build/random-online).
set -uo pipefail

total=${1:-100000}
jobs=${2:-8}
only=${3:-}
build=${BUILD:-build/test}
out=${OUT:-build/random-online}
seed=${SEED:-1}
program="$build/tests/memapi/sync/test_online_random"
[ -x "$program" ] || { echo "no $program: build test_online_random first" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen
classes=$("$program" --gtest_list_tests --gtest_filter='Classes/*' | grep '^  ' | sed 's/^ *[^/]*\///; s/ .*//' | tr '_' '-')
[ -n "$only" ] && classes=$(tr ',' '\n' <<<"$only")
count=$(wc -w <<<"$classes")
per=$(( (total + count * jobs - 1) / (count * jobs) ))
mkdir -p "$out"
rm -f "$out"/*.log

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
echo "$count classes x $jobs processes x $per scenarios"
for j in $(seq 0 $((jobs - 1))); do
    (
        K9_RANDOM_ONLINE_RUNS=$per K9_RANDOM_ONLINE_SEED=$((seed + j)) \
            K9_RANDOM_ONLINE_CLASSES=$(tr '\n' ',' <<<"$classes") K9_RANDOM_ONLINE_STRICT=${STRICT:-0} \
            "$program" --gtest_filter='Classes/*' >"$out/job$j.log" 2>&1
    ) &
done
wait

failed=0
for c in $classes; do
    clean=$(grep -h "^$c: .* scenarios clean" "$out"/*.log | awk '{s += $2} END {print s + 0}')
    open=$(grep -l "^KNOWN OPEN $c " "$out"/*.log | wc -l)
    bad=$(grep -hc "^$c: Falsifiable" "$out"/*.log | awk '{s += $1} END {print s + 0}')
    echo "$c: $clean clean, $open processes hit a known open class, $bad failed"
    failed=$((failed + bad))
done
grep -h -A40 "Falsifiable" "$out"/*.log | grep -v "^--$" | head -400
exit $((failed > 0))
