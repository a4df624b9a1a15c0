#!/usr/bin/env python3
"""Runs the key function tree and page bookmark generators on small sources, one fault each, and expects
them to refuse with a file:line message and no output; good sources generate the expected text."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "tablegen")
KEYFUNCTIONS = os.path.join(TOOLS, "keyfunctions.py")
BOOKMARKS = os.path.join(TOOLS, "bookmarks.py")

KEY_GOOD = '"A" value=3\n  "B {08..10}"\n  "C" model=K9RX_32/K9RX_ES\n"D"'
KEY_XML = ("<item><name>root</name><item><name>A</name><value>3</value><item><name>B 08</name></item>"
           "<item><name>B 09</name></item><item><name>B 10</name></item><item><name>C</name>"
           "<model>K9RX_32/K9RX_ES</model></item></item><item><name>D</name></item></item>")

KEY_BAD = [
    ("no quotes", '"A"\nB', "quoted name"),
    ("too deep", '"A"\n    "B"', "deeper"),
    ("odd indentation", '"A"\n   "B"', "two blanks"),
    ("tab", '"A"\n\t"B"', "tabs"),
    ("value no number", '"A"\n"B" value=x', "not a number"),
    ("unknown model", '"A"\n"B" model=K9RX_64', "names no model"),
    ("unknown attribute", '"A"\n"B" colour=red', "unknown attribute"),
    ("twice", '"A"\n"B" value=1 value=2', "twice"),
    ("backward range", '"A"\n"B {5..2}"', "ends before"),
    ("range with value", '"A"\n"B {1..2}" value=4', "positions"),
]

BOOK_GOOD = "models K9RX_32/K9RX_48\nMVEW OVERVIEW\nmodels K9RX_ES\nMRHA RACK [KV6TB]"
BOOK_BAD = [
    ("no models line", "\nMVEW OVERVIEW", "before any models"),
    ("short code", "models K9RX_32\nMVE OVERVIEW", "four-character"),
    ("no name", "models K9RX_32\nMVEW", "name"),
    ("unknown model", "models K9RX_32\nmodels K9RX_99", "unknown models"),
    ("twice for the models", "models K9RX_32\nMVEW A\nMVEW B", "twice"),
]


def run(script, text):
    with tempfile.TemporaryDirectory() as d:
        data = os.path.join(d, "source.txt")
        out = os.path.join(d, "out.txt")
        with open(data, "w") as f:
            f.write("# comment\n\n" + text + "\n")
        proc = subprocess.run([sys.executable, script, "--data", data, "--out", out], capture_output=True,
                              text=True)
        written = open(out).read() if os.path.exists(out) else None
        return proc, written, data


class KeyFunctionGenerator(unittest.TestCase):
    def test_good_source_generates_the_text(self):
        proc, written, _ = run(KEYFUNCTIONS, KEY_GOOD)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(written, KEY_XML)

    def test_bad_sources_are_refused_with_their_line(self):
        for name, text, message in KEY_BAD:
            with self.subTest(name):
                proc, written, data = run(KEYFUNCTIONS, text)
                self.assertNotEqual(proc.returncode, 0)
                self.assertIsNone(written)
                self.assertIn(f"{data}:4:", proc.stderr)
                self.assertIn(message, proc.stderr)


class BookmarkGenerator(unittest.TestCase):
    def test_good_source_generates_codes_as_numbers(self):
        proc, written, _ = run(BOOKMARKS, BOOK_GOOD)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertIn('{0x4D564557, "OVERVIEW", 3}, // MVEW', written)
        self.assertIn('"RACK [KV6TB]", 4}', written)

    def test_bad_sources_are_refused_with_their_line(self):
        for name, text, message in BOOK_BAD:
            with self.subTest(name):
                proc, written, data = run(BOOKMARKS, text)
                line = 3 + text.count("\n") if message == "twice" else 4
                self.assertNotEqual(proc.returncode, 0)
                self.assertIsNone(written)
                self.assertIn(f"{data}:{line}:", proc.stderr)
                self.assertIn(message, proc.stderr)


if __name__ == "__main__":
    unittest.main()
