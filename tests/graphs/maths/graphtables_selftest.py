#!/usr/bin/env python3
"""Runs the graph table generator on small data files, one fault each, and expects it to refuse them with a
file:line message and no output; a good file must generate."""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "tablegen",
                         "graphtables.py")

GOOD = """\
# a comment
struct Pair a:int b:double
table kPairs Pair
    1 2.5
    -3 4
table kList float
    0.3..0.5/0.1 7
table kGrid uint8 cols=2
    1 2
    3 4
table kOne Pair scalar
    5 6
"""


def run(text):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "data.txt")
        out = os.path.join(d, "out")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        r = subprocess.run([sys.executable, GENERATOR, "--data", path, "--out", out], capture_output=True, text=True)
        files = sorted(os.listdir(out)) if os.path.isdir(out) else []
        body = ""
        if "GraphTables.cpp" in files:
            with open(os.path.join(out, "GraphTables.cpp"), encoding="utf-8") as f:
                body = f.read()
        return r.returncode, r.stderr, files, body


class GraphTablesTest(unittest.TestCase):
    def test_good_file_generates(self):
        code, err, files, body = run(GOOD)
        self.assertEqual(code, 0, err)
        self.assertEqual(files, ["GraphTables.cpp", "GraphTables.h"])
        self.assertIn("const float kList[4] = {\n    0.3f, 0.4f, 0.5f, 7.0f,\n}", body)
        self.assertIn("const std::uint8_t kGrid[2][2]", body)
        self.assertIn("const Pair kOne = {5, 6.0};", body)

    def check_refused(self, text, line, words):
        code, err, files, _ = run(text)
        self.assertNotEqual(code, 0)
        self.assertEqual(files, [])
        self.assertIn(f"data.txt:{line}:", err)
        self.assertIn(words, err)

    def test_faults(self):
        self.check_refused("table kA int\n    1.5\n", 2, "not a whole number")
        self.check_refused("table kA uint8\n    256\n", 2, "out of range")
        self.check_refused("table kA double\n    x\n", 2, "not a number")
        self.check_refused("table kA quad\n    1\n", 1, "unknown type")
        self.check_refused("    1 2\n", 1, "values outside a table")
        self.check_refused("struct P a:int\ntable kA P\n    1 2\n", 3, "has 1 fields")
        self.check_refused("table kA int cols=3\n    1 2\n", 1, "does not fill")
        self.check_refused("table kA int\n", 1, "is empty")
        self.check_refused("table kA int scalar\n    1 2\n", 1, "exactly one value")
        self.check_refused("table kA int\n    1\ntable kA int\n    2\n", 3, "given twice")
        self.check_refused("table kA double\n    5..1/1\n", 2, "bad range")
        self.check_refused("tabel kA int\n", 1, "expected 'struct' or 'table'")


if __name__ == "__main__":
    unittest.main()
