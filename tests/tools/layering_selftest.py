#!/usr/bin/env python3
"""The layering check accepts a one-way tree and names file and line of every upward include."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "layering", "check_layering.py")


def make_tree(root, files, graph_lines):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    src = os.path.join(root, "src")
    qt = os.path.join(root, "qt", "QtWidgets")
    os.makedirs(qt, exist_ok=True)
    open(os.path.join(qt, "QWidget"), "w").close()
    lines = [line.replace("@SRC@", src).replace("@QT@", qt) for line in graph_lines]
    with open(os.path.join(root, "layering.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return src


GRAPH = [
    "folders\tengine\tlow\thigh",
    "target\tk9_engine\t@SRC@/engine", "include\tk9_engine\t@SRC@/engine",
    "target\tk9_low\t@SRC@/low", "include\tk9_low\t@SRC@/low", "link\tk9_low\tk9_engine",
    "target\tk9_high\t@SRC@/high", "include\tk9_high\t@SRC@/high", "link\tk9_high\tk9_low",
    "qt\tQt5::Widgets\t@QT@",
]
GOOD = {
    "src/engine/E.h": "#include <vector>\n#include <cstdint>\n",
    "src/low/L.h": "#include \"E.h\"\n",
    "src/high/H.cpp": "#include \"L.h\"\n#include \"E.h\"\n#include <string>\n",
}


def run(files, graph=GRAPH):
    with tempfile.TemporaryDirectory() as root:
        src = make_tree(root, files, graph)
        p = subprocess.run([sys.executable, CHECK, os.path.join(root, "layering.txt"), src],
                           capture_output=True, text=True)
        return p.returncode, p.stdout


def expect(name, files, code, *needles, graph=GRAPH):
    got, out = run(files, graph)
    ok = got == code and all(n in out for n in needles)
    print(("ok   " if ok else "FAIL ") + name)
    if not ok:
        print(out)
    return ok


cases = [
    expect("one-way tree passes", GOOD, 0, "one-way"),
    expect("upward include is named with file and line",
           dict(GOOD, **{"src/low/L.cpp": "#include <map>\n#include \"H.h\"\n", "src/high/H.h": ""}), 1,
           "src/low/L.cpp:2", "k9_low includes \"H.h\" of k9_high"),
    expect("engine refuses Qt and threads",
           dict(GOOD, **{"src/engine/E.cpp": "#include <QObject>\n#include <thread>\n"}), 1,
           "src/engine/E.cpp:1", "src/engine/E.cpp:2"),
    expect("engine refuses headers of higher libraries",
           dict(GOOD, **{"src/engine/E.cpp": "#include \"L.h\"\n"}), 1, "src/engine/E.cpp:1"),
    expect("Qt module not linked", dict(GOOD, **{"src/high/W.cpp": "#include <QWidget>\n"}), 1,
           "src/high/W.cpp:1", "Qt5::Widgets"),
    expect("dependency on a later folder and cycle", GOOD, 1, "a folder later", "depend on each other",
           graph=GRAPH + ["link\tk9_low\tk9_high"]),
]
sys.exit(0 if all(cases) else 1)
