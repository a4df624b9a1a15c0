#!/usr/bin/env python3
"""Runs the value table generator on small data sets, one fault each, and expects it to refuse them
with a file:line message and no output; a good set generates."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "tools", "tablegen", "valuetables.py")
LEVELS = "law fad_p10dB count=4 first=-32768\n  segment 1 3 -200 0\n"

GOOD = """strings 1 count=3
  "A" "B"
  run "{n}N" n=1..1
floats 1 count=2
  parse 1 2 3
  1.5
meter 6 0 5 -1
error -1 "Out of range."
"""

BAD = [
    ("count differs", 'strings 1 count=3\n  "A" "B"\n', "count=3"),
    ("slot 0 empty", 'strings 1 count=1\n  variant 1\n    "A"\n', "slot 0"),
    ("variant slot twice", 'strings 1 count=1\n  variant 0 0\n    "A"\n', "each once"),
    ("unknown block", 'table 1 count=1\n', "unknown block"),
    ("id twice", 'strings 1 count=1\n  "A"\nstrings 1 count=1\n  "B"\n', "given twice"),
    ("unknown law", 'strings 1 count=1\n  level nope 1 db\n', "no law"),
    ("law with a gap", 'law x count=3\n  point 0 1\n  point 2 3\n', "no value for index 1"),
    ("meter without end", 'meter 6 1 2 3\n', "ends in -1"),
    ("samples that cannot rise", 'samples s count=10 first=1 last=5\n', "no rising series"),
    ("float not a number", 'floats 1 count=1\n  lots\n', "not a number"),
    ("bad run variable", 'strings 1 count=1\n  run "{n}" 1..2\n', "variable"),
]


def run(text):
    with tempfile.TemporaryDirectory() as d:
        data = os.path.join(d, "valuetables.txt")
        levels = os.path.join(d, "levels.txt")
        out = os.path.join(d, "out", "ValueTablesData.cpp")
        with open(data, "w") as f:
            f.write("# comment\n\n" + text)
        with open(levels, "w") as f:
            f.write(LEVELS)
        proc = subprocess.run([sys.executable, GENERATOR, "--data", data, "--levels", levels, "--out", out],
                              capture_output=True, text=True)
        return proc, os.path.exists(out), data


class ValueTableGenerator(unittest.TestCase):
    def test_good_set_generates(self):
        proc, written, _ = run(GOOD)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertTrue(written)

    def test_bad_sets_are_refused_with_their_line(self):
        for name, text, message in BAD:
            with self.subTest(name):
                proc, written, data = run(text)
                self.assertNotEqual(proc.returncode, 0)
                self.assertFalse(written)
                self.assertIn(f"{data}:", proc.stderr)
                self.assertIn(message, proc.stderr)


if __name__ == "__main__":
    unittest.main()
