#!/usr/bin/env bash
# Runs every fuzz target built in $1 for $2 seconds on its seed corpus (fuzz/corpus/<target>),
# as many at once as there are cores ($3, default nproc): each run is one process on one core.
# New inputs go to a scratch folder, never into the checked-in seeds.
set -euo pipefail
build=${1:-build/fuzz}
seconds=${2:-10}
jobs=${3:-$(nproc)}
root="$(cd "$(dirname "$0")/.." && pwd)"
[ -d "$build/fuzz" ] || exit 0

run_one() {
    local target=$1 name corpus work seeds=()
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    [ -d "$corpus" ] && seeds=("$corpus")
    if "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" "${seeds[@]}" >"$work.log" 2>&1; then
        echo "-- $name (${seconds}s): passed"
        rm -rf "$work" "$work.log"
    else
        cat "$work.log"
        echo "fuzz target $name failed"
        rm -rf "$work" "$work.log"
        return 1
    fi
}

failed=0
running=0
while read -r target; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_one "$target" &
    running=$((running + 1))
done < <(find "$build/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort)
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
