#!/usr/bin/env python3
"""Runs the effect vocabulary generator on the project's data with one fault each and expects it to refuse
them with a file:line message and no output; the data as it stands generates."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TOOL = os.path.join(ROOT, "tools", "tablegen", "fxtables.py")
DATA = os.path.join(ROOT, "src", "memapi", "data", "fxvocabulary.txt")
EFFECTS = os.path.join(ROOT, "src", "engine", "data", "effects.txt")


def run(edit_data=None, edit_effects=None, extra=()):
    with tempfile.TemporaryDirectory() as d:
        data = os.path.join(d, "fxvocabulary.txt")
        effects = os.path.join(d, "effects.txt")
        shutil.copy(DATA, data)
        shutil.copy(EFFECTS, effects)
        for path, edit in ((data, edit_data), (effects, edit_effects)):
            if edit:
                with open(path) as f:
                    text = f.read()
                with open(path, "w") as f:
                    f.write(edit(text))
        out = os.path.join(d, "out")
        proc = subprocess.run([sys.executable, TOOL, "--data", data, "--effects", effects, "--out", out, *extra],
                              capture_output=True, text=True)
        written = os.path.exists(os.path.join(out, "FxVocabularyData.cpp"))
        with open(effects) as f:
            effects_after = f.read()
        return proc, written, data, effects, effects_after


def replace_line(prefix, new):
    def edit(text):
        lines = text.splitlines()
        for i, line in enumerate(lines):
            if line.startswith(prefix):
                lines[i] = new(line)
                return "\n".join(lines) + "\n"
        raise AssertionError(prefix)
    return edit


class FxTablesGenerator(unittest.TestCase):
    def test_project_data_generates(self):
        proc, written, *_ = run()
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertTrue(written)

    def test_refusals(self):
        cases = [
            ("a console maximum changed", None,
             replace_line('type 0 "REVERB HALL"', lambda l: l.replace(" 5000 ", " 4000 ", 1)), "effects.txt:",
             "differ from its kinds"),
            ("a kind past its text list", replace_line("kind 54 ", lambda l: l.replace(" 2 0 2 6 ", " 9 0 2 6 ")),
             None, "fxvocabulary.txt:", "entries"),
            ("a kind moved past its text list", replace_line("kind 15 ", lambda l: l.replace(" 1 6 2 6 ", " 1 7 2 6 ")),
             None, "fxvocabulary.txt:", "entries"),
            ("hidden words of a type not yet defined", None,
             lambda t: t.replace("hidden 57 ", "hidden 68 "), "effects.txt:", "which no earlier row defines"),
            ("a preset without its hidden words", None,
             replace_line("preset 57 ", lambda l: l.rsplit(" ", 1)[0]), "effects.txt:", "type 57 has 13 words"),
            ("a layout of the wrong length", replace_line("category 3 ", lambda l: l.replace(" chosen", " 1 chosen")),
             None, "fxvocabulary.txt:", "offsets"),
            ("a tempo partner beyond the type", replace_line("tempo 0 ", lambda l: l.replace("0:1:6", "0:1:20")),
             None, "fxvocabulary.txt:", "beyond"),
            ("a row without its mark", replace_line("kind 7 ", lambda l: l.rsplit(" ", 1)[0]), None,
             "fxvocabulary.txt:", "given"),
        ]
        for name, data_edit, effects_edit, where, message in cases:
            with self.subTest(name):
                proc, written, *_ = run(data_edit, effects_edit)
                self.assertNotEqual(proc.returncode, 0)
                self.assertFalse(written)
                self.assertIn(where, proc.stderr)
                self.assertIn(message, proc.stderr)

    def test_effect_maxima_are_rewritten_from_the_kinds(self):
        bad = replace_line('type 9 "MOD.DELAY"', lambda l: l + " 7")
        proc, written, _, _, after = run(None, bad, ("--write-effects",))
        self.assertEqual(proc.returncode, 0, proc.stderr)
        with open(EFFECTS) as f:
            self.assertEqual(after, f.read())


if __name__ == "__main__":
    unittest.main()
