#!/usr/bin/env python3
"""Runs the library information generator on one-row data sets, one fault each, and expects it to refuse
them with a file:line message and no output; a good row generates."""

import os
import subprocess
import sys
import tempfile
import unittest

LIBINFO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "tablegen", "libinfo.py")

GOOD = "Scene | 0x4D | SCENE___ | 16 | library:kScene | 512 | 512 | 1 | 0 | 0 | 0x36"

BAD = [
    ("too few fields", "Scene | 0x4D | SCENE___ | 16", "fields"),
    ("short transfer name", GOOD.replace("SCENE___", "SCENE"), "transfer name"),
    ("unknown kind prefix", GOOD.replace("library:kScene", "lib:kScene"), "kind"),
    ("kind without a constant", GOOD.replace("library:kScene", "block:"), "names no constant"),
    ("reserved category", GOOD.replace("| 16 |", "| 0x7FFF |"), "reserved"),
    ("part out of range", GOOD.replace("| 0 | 0 | 0x36", "| 5 | 0 | 0x36"), "part"),
    ("count of zero", GOOD.replace("| 512 | 1 |", "| 512 | 0 |"), "count"),
    ("not a number", GOOD.replace("0x36", "lots"), "not a number"),
]


def run(text):
    with tempfile.TemporaryDirectory() as d:
        data = os.path.join(d, "libinfo.txt")
        out = os.path.join(d, "out", "SyncTablesData.cpp")
        with open(data, "w") as f:
            f.write("# comment\n\n" + text + "\n")
        proc = subprocess.run([sys.executable, LIBINFO, "--data", data, "--out", out], capture_output=True,
                              text=True)
        return proc, os.path.exists(out), data


class LibInfoGenerator(unittest.TestCase):
    def test_good_row_generates(self):
        proc, written, _ = run(GOOD)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertTrue(written)

    def test_bad_rows_are_refused_with_their_line(self):
        for name, row, message in BAD:
            with self.subTest(name):
                proc, written, data = run(row)
                self.assertNotEqual(proc.returncode, 0)
                self.assertFalse(written)
                self.assertIn(f"{data}:3:", proc.stderr)
                self.assertIn(message, proc.stderr)


if __name__ == "__main__":
    unittest.main()
