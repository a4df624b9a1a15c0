#!/usr/bin/env python3
"""Runs the related-procedure table generator on small data sets, one fault each, and expects it to refuse
them with a file:line message and no output; good data generates."""

import os
import subprocess
import sys
import tempfile
import unittest

RELATED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "tablegen", "related.py")

GOOD = """list kPairs u16 elem:kMixOn elem:kMixFader
  + elem:kMixBalance
table kRows s8 a b
  1 -2
  3 4
const kPage page:MENU"""

BAD = [
    ("value does not fit its type", "list kSmall u8 1 256", 3, "does not fit"),
    ("row with too few values", "table kRows u8 a b\n  1", 4, "values for 2 fields"),
    ("row outside a table", "const kOne 1\n  1 2", 4, "row outside"),
    ("page code of three letters", "const kPage page:ABC", 3, "four letters"),
    ("unknown statement", "array kX u8 1", 3, "expected"),
    ("not a value", "list kX u8 one", 3, "not a value"),
    ("repeated name", "const kX 1\nconst kX 2", 4, "repeated"),
    ("table without rows", "table kRows u8 a b", 3, "no rows"),
    ("continuation first", "  + 1 2", 3, "continuation"),
]


def run(text):
    with tempfile.TemporaryDirectory() as d:
        data = os.path.join(d, "related.txt")
        out = os.path.join(d, "out")
        with open(data, "w") as f:
            f.write("# comment\n\n" + text + "\n")
        proc = subprocess.run([sys.executable, RELATED, "--data", data, "--out", out], capture_output=True,
                              text=True)
        written = os.path.exists(os.path.join(out, "RelatedTables.h"))
        header = ""
        if written:
            with open(os.path.join(out, "RelatedTables.h")) as f:
                header = f.read()
        return proc, written, data, header


class RelatedGenerator(unittest.TestCase):
    def test_good_data_generates(self):
        proc, written, _, header = run(GOOD)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertTrue(written)
        self.assertIn("kPairsCount = 3", header)
        self.assertIn("kPage = 0x4D454E55u", header)

    def test_bad_data_is_refused_with_its_line(self):
        for name, text, line, message in BAD:
            with self.subTest(name):
                proc, written, data, _ = run(text)
                self.assertNotEqual(proc.returncode, 0)
                self.assertFalse(written)
                self.assertIn(f"{data}:{line}:", proc.stderr)
                self.assertIn(message, proc.stderr)


if __name__ == "__main__":
    unittest.main()
