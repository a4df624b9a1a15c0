#!/usr/bin/env bash
# Compiles sources and headers alone (syntax only, g++, no unity batches), so that a file which builds
# only because an earlier file of its unity batch brought in a header shows.
#   check-includes.sh [--since COMMIT] [build folder, default build/includes] [jobs, default 3] [path regex]
# Without --since: every source of src, tests, bench, tools and fuzz, and every header there.
# With --since: only the sources and headers changed since COMMIT (committed or not); nothing, and
# says so, when COMMIT is not in this clone's history (a shallow clone).
# The folder is configured file by file with the tests and benchmarks; only the generated headers
# are made (their generators run directly, without the libraries CMake orders before them), and the
# few sources that include a generated meta-object file get it from moc. Prints each failing file with
# its errors; exits 1 when any failed. The tests and benchmarks keep the header every build of them
# includes first (Qt, GoogleTest and the standard containers): what this finds is a project header left out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
since=
if [ "${1:-}" = --since ]; then
    since=$2
    shift 2
fi
build=${1:-$root/build/includes}
jobs=${2:-3}
filter=${3:-.}

# The files to check, relative to the checkout; "all" for the whole tree.
cd "$root"
if [ -n "$since" ] && git rev-parse -q --verify "$since^{commit}" >/dev/null; then
    changed=$({
        git diff --name-only "$since" HEAD --
        git status --porcelain --untracked-files=all | cut -c4- | sed 's/.* -> //'
    } | grep -E '^(src|tests|bench|tools|fuzz)/.*\.(cpp|h)$' | sort -u | while read -r f; do
        [ -f "$f" ] && echo "$f"
    done || true)
    if [ -z "$changed" ]; then
        echo "no source or header changed since $since"
        exit 0
    fi
elif [ -n "$since" ]; then
    # A shallow clone cannot tell what changed, and the whole tree takes most of an hour on two cores.
    echo "$since is not in this clone's history: nothing checked (run tools/check-includes.sh whole by hand)"
    exit 0
else
    changed=all
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_C_COMPILER=gcc -DK9RX_TESTS=ON -DK9RX_BENCH=ON -DCMAKE_UNITY_BUILD=OFF >/dev/null
# The generated headers only: their commands run the table generators on the data files.
mapfile -t generated < <(ninja -C "$build" -t targets all | sed -n 's/^\(\/[^:]*generated\/[^:]*\.h\): CUSTOM_COMMAND$/\1/p')
if [ ${#generated[@]} -gt 0 ]; then
    ninja -C "$build" -t commands -s "${generated[@]}" | awk '!seen[$0]++' | while read -r command; do
        bash -c "$command" >/dev/null
    done
fi

CHANGED=$changed python3 - "$build" "$root" "$jobs" "$filter" <<'EOF'
import json, os, re, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
build, root, jobs, pattern = sys.argv[1], sys.argv[2] + '/', int(sys.argv[3]), re.compile(sys.argv[4])
wanted = os.environ['CHANGED'].split()
every = wanted == ['all']
tops = ('src/', 'tests/', 'bench/', 'tools/', 'fuzz/')

def arguments(entry):
    words, args, skip = shlex.split(entry['command']), [], False
    for word in words:
        if skip:
            skip = False
        elif word in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
        elif word not in ('-c', '-O2', '-g', '-MD') and not word.startswith('-Winvalid-pch'):
            args.append(word)
    return args

entries = {}
for e in json.load(open(os.path.join(build, 'compile_commands.json'))):
    name = e['file'][len(root):] if e['file'].startswith(root) else None
    if name and name.startswith(tops):
        entries.setdefault(name, (e['directory'], arguments(e)[:-1]))  # the last word is the file
# The fuzz targets are configured only with clang: their sources are read with the flags of all the
# libraries (they include nothing else).
flags = []
for directory, args in entries.values():
    for previous, word in zip(args, args[1:]):
        if previous == '-isystem':
            flags.append('-isystem' + word)
        elif word.startswith(('-I', '-D', '-std', '-f')):
            flags.append(word)
union = list(dict.fromkeys(flags))
compiler = next(iter(entries.values()))[1][0]

def command_for(name):
    if name in entries:
        return entries[name]
    if name.startswith('fuzz/') or name.endswith('.h'):
        # A header is read with the flags of a source next to it, or of the nearest folder above.
        folder = os.path.dirname(name)
        while folder:
            near = sorted(n for n in entries if os.path.dirname(n) == folder)
            if near and not name.startswith('fuzz/'):
                return entries[near[0]]
            under = sorted(n for n in entries if n.startswith(folder + '/'))
            if under and not name.startswith('fuzz/'):
                return entries[under[0]]
            folder = os.path.dirname(folder)
        return build, [compiler] + union + ['-fPIC']
    return None

if every:
    names = sorted(set(n for n in entries if n.endswith('.cpp'))
                   | set(subprocess.run(['git', 'ls-files', *[t + '*.h' for t in tops], 'fuzz/*.cpp'],
                                        cwd=root, capture_output=True, text=True).stdout.split()))
else:
    names = wanted
names = [n for n in names if pattern.search(n)]

moc = os.path.abspath(os.path.join(build, 'includes-moc'))
os.makedirs(moc, exist_ok=True)

def check(name):
    found = command_for(name)
    if not found:
        return name, 0, ''  # not built in this configuration (another platform's file)
    directory, args = found
    args = list(args)
    source = root + name
    extra = []
    if name.endswith('.cpp'):
        # Meta-object files a source includes itself: X.moc from X.cpp, moc_Y.cpp from Y.h.
        text = open(source, encoding='utf-8', errors='replace').read()
        for included in re.findall(r'#\s*include\s*[<"]([^">]*(?:\.moc|moc_[^">/]*\.cpp))[">]', text):
            base = os.path.basename(included)
            origin = (os.path.splitext(source)[0] + '.cpp' if base.endswith('.moc')
                      else os.path.join(os.path.dirname(source), base[4:-4] + '.h'))
            defines = [w for w in args if w.startswith(('-I', '-D'))]
            run = subprocess.run(['moc', *defines, origin, '-o', os.path.join(moc, base)],
                                 capture_output=True, text=True)
            if run.returncode:
                return name, run.returncode, run.stderr
        extra = ['-I' + moc]
        run = subprocess.run(args + extra + ['-fsyntax-only', source], cwd=directory,
                             capture_output=True, text=True)
    else:
        # Through a file of its own, so that the header is not the main file (#pragma once).
        run = subprocess.run(args + ['-fsyntax-only', '-x', 'c++', '-'], cwd=directory,
                             input='#include "%s"\n' % source, capture_output=True, text=True)
    return name, run.returncode, run.stderr

failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for name, code, errors in pool.map(check, names):
        if code:
            failed += 1
            print('-- does not compile alone:', name)
            print(errors, flush=True)
print('%d of %d files do not compile alone' % (failed, len(names)))
sys.exit(1 if failed else 0)
EOF
