#!/usr/bin/env bash
# Compiles every source of src, tests, bench and tools alone (syntax only, g++, no unity batches), so
# that a file which builds only because an earlier file of its unity batch brought in a header shows.
#   check-includes.sh [build folder, default build/includes] [jobs, default 3] [path filter regex]
# The folder is configured file by file with the tests and benchmarks; only the generated tables
# are built first. Prints each failing file with its errors; exits 1 when any failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${1:-$root/build/includes}
jobs=${2:-3}
filter=${3:-.}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_C_COMPILER=gcc -DK9RX_TESTS=ON -DK9RX_BENCH=ON -DCMAKE_UNITY_BUILD=OFF >/dev/null
# The generated tables and sources, not the meta-object runs (which build the libraries first):
# the few sources that include a generated .moc file are compiled in the real build.
mapfile -t generated < <(ninja -C "$build" -t targets all | sed -n 's/^\(\/[^:]*generated\/[^:]*\): CUSTOM_COMMAND$/\1/p')
[ ${#generated[@]} -eq 0 ] || ninja -C "$build" -j "$jobs" "${generated[@]}" >/dev/null
python3 - "$build/compile_commands.json" "$root" "$jobs" "$filter" <<'EOF'
import json, re, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
commands, root, jobs, pattern = sys.argv[1], sys.argv[2] + '/', int(sys.argv[3]), re.compile(sys.argv[4])
sources = [e for e in json.load(open(commands))
           if e['file'].startswith(root) and '/build/' not in e['file'][len(root) - 1:]
           and pattern.search(e['file'][len(root):])]
def check(entry):
    words, args, skip = shlex.split(entry['command']), [], False
    for word in words:
        if skip:
            skip = False
        elif word == '-o':
            skip = True
        elif word not in ('-c', '-O2', '-g'):
            args.append(word)
    run = subprocess.run([args[0], '-fsyntax-only'] + args[1:], cwd=entry['directory'],
                         capture_output=True, text=True)
    return entry['file'][len(root):], run.returncode, run.stderr
failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for name, code, errors in pool.map(check, sources):
        if code:
            failed += 1
            print('-- does not compile alone:', name)
            print(errors)
print('%d of %d sources do not compile alone' % (failed, len(sources)))
sys.exit(1 if failed else 0)
EOF
