#!/usr/bin/env python3
"""Runs the grouping, patch-port and vocabulary generator on the real sources with one fault each, and
expects a refusal with a file:line message and no output; the real sources generate."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "tools", "tablegen", "grouping.py")
DATA = os.path.join(HERE, "..", "..", "src", "engine", "data")
OUTPUTS = ("GroupingTables.h", "GroupingTables.cpp", "PatchPortTables.cpp", "NameVocabularies.h",
           "NameVocabularies.cpp")

# (name, file, text replaced, replacement, expected message)
FAULTS = [
    ("grouped row count", "grouping.txt", "grouped rows=27", "grouped rows=26", "27 rows, 26 stated"),
    ("attribute copy count", "grouping.txt", "attrcopy rows=98", "attrcopy rows=99", "98 rows, 99 stated"),
    ("clipboard values", "grouping.txt", "ranges matrix values=738", "ranges matrix values=737", "738 values"),
    ("user clipboard values", "grouping.txt", "class0=189", "class0=190", "189 values"),
    ("unknown element", "grouping.txt", "  kInputHPF kEQHPFOn", "  kInputHPX kEQHPFOn", "unknown element"),
    ("unknown parameter", "grouping.txt", "kFocusRecallOn,kFocusRecallMode", "kFocusRecallOn,kNoSuch",
     "no parameter"),
    ("port count", "patchports.txt", "side InputSources rows=12 ports=120", "side InputSources rows=12 ports=121",
     "120 ports, 121 stated"),
    ("port row count", "patchports.txt", "side OutputDestinations rows=13", "side OutputDestinations rows=12",
     "13 rows, 12 stated"),
    ("ports beyond the element", "patchports.txt", '"INPUT" 56', '"INPUT" 57', "beyond element"),
    ("vocabulary count", "vocabularies.txt", "vocab kBusIdentifiers count=27", "vocab kBusIdentifiers count=28",
     "27 names, 28 stated"),
    ("name too long", "vocabularies.txt", "seq IMT 1 8", "seq IMT 1 10", "does not fit"),
]


def run(patch=None):
    with tempfile.TemporaryDirectory() as d:
        data = os.path.join(d, "data")
        shutil.copytree(DATA, data)
        if patch:
            name, old, new = patch
            path = os.path.join(data, name)
            with open(path) as f:
                text = f.read()
            assert old in text, old
            with open(path, "w") as f:
                f.write(text.replace(old, new, 1))
        out = os.path.join(d, "out")
        proc = subprocess.run([sys.executable, GENERATOR, "--data", data, "--out", out], capture_output=True,
                              text=True)
        written = [n for n in OUTPUTS if os.path.exists(os.path.join(out, n))]
        return proc, written, data


class GroupingGenerator(unittest.TestCase):
    def test_sources_generate(self):
        proc, written, _ = run()
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(len(written), len(OUTPUTS))

    def test_faults_are_refused_with_their_place(self):
        for name, file, old, new, message in FAULTS:
            with self.subTest(name):
                proc, written, data = run((file, old, new))
                self.assertNotEqual(proc.returncode, 0)
                self.assertEqual(written, [])
                self.assertIn(os.path.join(data, file) + ":", proc.stderr)
                self.assertIn(message, proc.stderr)


if __name__ == "__main__":
    unittest.main()
