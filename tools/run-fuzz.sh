#!/usr/bin/env bash
# Runs every fuzz target built in $1 for $2 seconds on its seed corpus (fuzz/corpus/<target>).
set -euo pipefail
build=${1:-build/fuzz}
seconds=${2:-10}
root="$(cd "$(dirname "$0")/.." && pwd)"
[ -d "$build/fuzz" ] || exit 0
find "$build/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort | while read -r target; do
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    seeds=()
    [ -d "$corpus" ] && seeds=("$corpus")
    echo "-- $name (${seconds}s)"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" "${seeds[@]}" >"$work.log" 2>&1 || {
        cat "$work.log"
        echo "fuzz target $name failed"
        exit 1
    }
    rm -rf "$work" "$work.log"
done
