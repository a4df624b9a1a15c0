#!/usr/bin/env python3
"""The name-list generator writes its tables from good data and refuses bad data with file:line."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GEN = os.path.join(ROOT, "tools", "tablegen", "namelists.py")
DATA = os.path.join(ROOT, "src", "engine", "data")

CASES = [
    ("good data", None, None, 0, None),
    ("a buffer size that is not header and lines", 'buffer=489', 'buffer=490', 1, "namelists.txt:14"),
    ("an unknown element", "element=kDCAName", "element=kNoSuch", 1, "namelists.txt:17"),
    ("port names that miss channels", "ports=kPortInsertMix ", "ports=kPortInsertMatrix ", 1, "namelists.txt:34"),
    ("an unknown vocabulary", "values=kOutputSourceNames valuesES=kOutputSourceNames\nrow 6",
     "values=kNoNames valuesES=kOutputSourceNames\nrow 6", 1, "namelists.txt:37"),
    ("slot port names one per unit only", "ports=kPortSlot portsES", "ports=kPortSlotUnit portsES", 1,
     "namelists.txt:38"),
    ("unit port names that miss units", "unitPorts=kPortRackUnit", "unitPorts=kPortSlotUnit", 1, "namelists.txt:39"),
    ("a missing kind", 'kind 16 "HA LIB,TITLE" titles library=10 buffer=4614\n', "", 1, "17 expected"),
]

ok = True
for name, old, new, code, needle in CASES:
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        shutil.copytree(DATA, data)
        path = os.path.join(data, "namelists.txt")
        if old is not None:
            text = open(path).read()
            assert old in text, name
            open(path, "w").write(text.replace(old, new, 1))
        out = os.path.join(tmp, "out")
        p = subprocess.run([sys.executable, GEN, "--data", data, "--out", out], capture_output=True, text=True)
        wrote = os.path.exists(os.path.join(out, "NameListTables.cpp"))
        good = p.returncode == code and (needle is None or needle in p.stderr) and wrote == (code == 0)
        print(("ok   " if good else "FAIL ") + name + ("" if good else f": {p.returncode} {p.stderr}"))
        ok &= good
sys.exit(0 if ok else 1)
