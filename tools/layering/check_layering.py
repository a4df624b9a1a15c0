#!/usr/bin/env python3
"""Checks that the source tree keeps its one-way layering.

Reads the library graph that CMake wrote at configure time (layering.txt in the build folder) and the
#include lines of every file under src/, then fails, naming file and line, when
  - a file includes a header of a project library that its own library does not depend on;
  - a file includes a Qt header of a Qt module that its library does not link;
  - a file of the engine includes anything but the standard library, the engine itself and the
    generated tables;
  - a library depends on a library of a folder that comes later in the subsystem order (the order
    is written once, as K9_SUBSYSTEMS in the top CMakeLists.txt), or the libraries or folders form a cycle.
"""
import os
import re
import sys

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

STD_HEADERS = set("""
algorithm any array atomic bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes climits
clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib
cstring ctime cuchar cwchar cwctype deque exception execution filesystem forward_list fstream functional
future initializer_list iomanip ios iosfwd iostream istream iterator limits list locale map memory
memory_resource mutex new numeric optional ostream queue random ratio regex scoped_allocator set
shared_mutex sstream stack stdexcept streambuf string string_view system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector
""".split())
# Qt modules bring the modules they are built on.
QT_DEPENDS = {"Qt5::Widgets": {"Qt5::Gui"}, "Qt5::Gui": {"Qt5::Core"}, "Qt5::Xml": {"Qt5::Core"},
              "Qt5::Test": {"Qt5::Core"}}
# Headers of the standard library that the engine may not use: it takes no locks and starts no threads.
ENGINE_FORBIDDEN = {"thread", "mutex", "shared_mutex", "condition_variable", "future", "atomic"}


class Graph:
    def __init__(self, path):
        self.folders = []
        self.source_dir = {}
        self.sources = {}
        self.includes = {}
        self.links = {}
        self.qt_dirs = {}
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                kind, rest = parts[0], parts[1:]
                if kind == "folders":
                    self.folders = rest
                elif kind == "target":
                    self.source_dir[rest[0]] = os.path.normpath(rest[1])
                    self.sources.setdefault(rest[0], set())
                    self.includes.setdefault(rest[0], [])
                    self.links.setdefault(rest[0], set())
                elif kind == "source":
                    self.sources[rest[0]].add(os.path.normpath(rest[1]))
                elif kind == "include":
                    self.includes[rest[0]].append(os.path.normpath(rest[1]))
                elif kind == "link":
                    self.links[rest[0]].add(rest[1])
                elif kind == "qt":
                    self.qt_dirs[rest[0]] = rest[1]

    def closure(self, target):
        seen, stack = set(), [target]
        while stack:
            t = stack.pop()
            for d in self.links.get(t, set()) | QT_DEPENDS.get(t, set()):
                if d not in seen:
                    seen.add(d)
                    stack.append(d)
        return seen


def folder_of(path, src_root):
    rel = os.path.relpath(path, src_root)
    return rel.split(os.sep)[0] if not rel.startswith("..") else None


def find_cycle(nodes, edges):
    state = {}

    def visit(n, trail):
        state[n] = 1
        for m in sorted(edges.get(n, ())):
            if m not in nodes:
                continue
            if state.get(m) == 1:
                return trail + [n, m]
            if m not in state:
                found = visit(m, trail + [n])
                if found:
                    return found
        state[n] = 2
        return None

    for n in sorted(nodes):
        if n not in state:
            found = visit(n, [])
            if found:
                return found
    return None


def check(graph, src_root):
    errors = []
    targets = set(graph.source_dir)
    project = {t for t in targets if t.startswith("k9_")}

    # Owner of every file: the library that lists it, else the deepest library folder holding it.
    owner = {}
    for t in sorted(project):
        for s in graph.sources[t]:
            owner.setdefault(s, t)

    stems = {t: {os.path.splitext(x)[0] for x in graph.sources[t]} for t in project}

    def owner_of(path):
        if path in owner:
            return owner[path]
        best, best_len = [], -1
        for t in sorted(project):
            d = graph.source_dir[t]
            if (path + os.sep).startswith(d + os.sep):
                if len(d) > best_len:
                    best, best_len = [t], len(d)
                elif len(d) == best_len:
                    best.append(t)
        if len(best) > 1:
            # Several libraries share the folder: a header belongs to the one that builds its source,
            # else to the one with most sources beside it, else to the lowest of them.
            stem = os.path.splitext(path)[0]
            by_source = [t for t in best if stem in stems[t]]
            if by_source:
                return by_source[0]
            # Else the one that builds most sources beside it.
            here = os.path.dirname(path)
            beside = {t: sum(os.path.dirname(x) == here for x in graph.sources[t]) for t in best}
            most = max(beside.values())
            if most > 0:
                return sorted(t for t in best if beside[t] == most)[0]
            lowest = [t for t in best if not (graph.closure(t) & set(best))]
            return (lowest or best)[0]
        return best[0] if best else None

    # Folder order and cycles.
    order = {f: i for i, f in enumerate(graph.folders)}
    folder_edges = {}
    for t in sorted(project):
        f = folder_of(graph.source_dir[t], src_root)
        for d in sorted(graph.links[t] & project):
            g = folder_of(graph.source_dir[d], src_root)
            if f in order and g in order and order[g] > order[f]:
                errors.append(f"CMake: {t} (src/{f}) depends on {d} (src/{g}), a folder later in K9_SUBSYSTEMS")
            if f != g and f and g:
                folder_edges.setdefault(f, set()).add(g)
    cycle = find_cycle(project, {t: graph.links[t] & project for t in project})
    if cycle:
        errors.append("CMake: libraries depend on each other: " + " -> ".join(cycle))
    cycle = find_cycle(set(folder_edges) | {g for s in folder_edges.values() for g in s}, folder_edges)
    if cycle:
        errors.append("CMake: folders depend on each other: " + " -> ".join(cycle))

    qt_headers = {}
    for module, d in graph.qt_dirs.items():
        if os.path.isdir(d):
            for name in os.listdir(d):
                qt_headers.setdefault(name, module)

    for dirpath, _, files in os.walk(src_root):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.normpath(os.path.join(dirpath, name))
            lib = owner_of(path)
            if lib is None:
                continue
            allowed = graph.closure(lib) | {lib}
            in_engine = folder_of(path, src_root) == "engine"
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                m = INCLUDE_RE.match(line)
                if not m:
                    continue
                bracket, header = m.groups()
                where = f"{os.path.relpath(path, os.path.dirname(src_root))}:{number}"
                found = None
                candidates = [os.path.dirname(path)] if bracket == '"' else []
                for t in [lib] + sorted(project - {lib}):
                    candidates += graph.includes[t]
                for d in candidates:
                    p = os.path.normpath(os.path.join(d, header))
                    if os.path.isfile(p) or p in owner:
                        found = p
                        break
                if found is not None and owner_of(found) is not None:
                    dep = owner_of(found)
                    if dep not in allowed:
                        errors.append(f"{where}: {lib} includes \"{header}\" of {dep}, which it does not depend on")
                    continue
                base = header.split("/")[-1]
                module = qt_headers.get(base) if base.startswith("Q") else None
                if header.startswith("Qt") and "/" in header:
                    module = "Qt5::" + header.split("/")[0][2:]
                if in_engine:
                    if module or base not in STD_HEADERS or base in ENGINE_FORBIDDEN:
                        errors.append(f"{where}: the engine includes <{header}>: only the standard library "
                                      "(no threads or locks), the engine and the generated tables")
                    continue
                if module and module not in allowed:
                    errors.append(f"{where}: {lib} includes <{header}> of {module}, which it does not link")
    return errors


def main(argv):
    if len(argv) != 3:
        print("usage: check_layering.py <layering.txt> <src folder>", file=sys.stderr)
        return 2
    graph = Graph(argv[1])
    errors = check(graph, os.path.normpath(os.path.abspath(argv[2])))
    for e in errors:
        print(e)
    if errors:
        print(f"layering: {len(errors)} fault(s)")
        return 1
    print("layering: one-way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
