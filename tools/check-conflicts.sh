#!/usr/bin/env bash
# Fails when a tracked text file still holds the marker lines a merge leaves in a conflict, so that
# neither the guide nor the code can ship both sides of one. A conflict always opens and closes with
# a marker line of seven '<' or '>' and a blank, which nothing else in the tree begins a line with.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
pattern='^(<<<<<<<|>>>>>>>|\|\|\|\|\|\|\|)( |$)'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    hits=$(git grep -n -I -E "$pattern" -- . || true)
else
    hits=$(grep -rn -I -E --exclude-dir=build --exclude-dir=.git "$pattern" . || true)
fi
if [ -n "$hits" ]; then
    echo "Merge conflict text is committed; resolve it into one text:" >&2
    echo "$hits" >&2
    exit 1
fi
