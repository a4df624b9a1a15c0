#!/usr/bin/env python3
"""Runs the recall-table generator on the real sources with one fault each, and expects a refusal with a
file:line message and no output; the real sources generate."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "tools", "tablegen", "recalltables.py")
DATA = os.path.join(HERE, "..", "..", "src", "engine", "data")
OUTPUTS = ("RecallTables.h", "RecallTables.cpp")

# (name, file, text replaced, replacement, expected message)
FAULTS = [
    ("omni-out count", "recall.txt", "omniout-es codes=32", "omniout-es codes=33", "32 codes for codes=33"),
    ("code beyond the top", "recall.txt", "  1 2 3 4 5 6 25 26", "  1 2 3 4 5 6 25 260", "outside 0-182"),
    ("row count", "recall.txt", "outpatch-safe rows=8", "outpatch-safe rows=9", "8 rows for rows=9"),
    ("overlapping codes", "recall.txt", "  1-16 kSetupRecallSafeMix", "  1-31 kSetupRecallSafeMix", "overlaps"),
    ("unknown element", "recall.txt", "  17-24 kSetupRecallSafeMatrix", "  17-24 kSetupRecallSafeMatrx",
     "unknown element"),
    ("mode bit", "recall.txt", "kBackupSelPressMix 0x20000", "kBackupSelPressMix 0x30000", "not a single bit"),
    ("unknown parameter", "recallsafe.txt", "  0: kInputToMix.kMix1On kInputToMix.kMix1Level",
     "  0: kInputToMix.kMix1Onn kInputToMix.kMix1Level", "'kInputToMix' has no parameter 'kMix1Onn'"),
    ("unknown pair element", "recall.txt", "  kMixBalance.kBalance kMixPair", "  kMixBalance.kBalance kMixPairs",
     "unknown element 'kMixPairs'"),
    ("unknown tracking element", "recall.txt", "  kSetupTrackingRecallDCA kDCAFader", "  kSetupTrackingRecallDCA kDCAFadr",
     "unknown element 'kDCAFadr'"),
    ("unknown copy element", "recall.txt", "  kBackupUserDefineGuest kSetupUserDefine",
     "  kBackupUserDefineGuest kSetupUserDefin", "unknown element 'kSetupUserDefin'"),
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


class RecallGenerator(unittest.TestCase):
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
