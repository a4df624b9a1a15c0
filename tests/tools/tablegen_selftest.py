#!/usr/bin/env python3
"""Runs the table generator on small data sets, one fault each, and expects it to refuse them."""

import os
import subprocess
import sys
import tempfile
import unittest

TABLEGEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "tablegen", "tablegen.py")

ELEMENTS = """\
element 0 kBackupLibraryTitle backup channels=3 params=4 planes=0x3e fill=default
  0 kTitle1 u32 0 0x7e7e7e7e 0x20202020
  1 kTitle2 u32 0 0x7e7e7e7e 0x20202020
  2 kTitle3 u32 0 0x7e7e7e7e 0x20202020
  3 kTitle4 u32 0 0x7e7e7e7e 0x20202020
element 1 kBackupLibraryVersion backup channels=3 params=1
  0 kVersion u16 0 65535 0
element 2 kBackupLibraryAttribute backup channels=3 params=1
  0 kAttribute u8 0 1 0
element 3 kBackupLibraryExtra backup channels=3 params=3
  0 kVariant u8 0 4 0
  1 kCompressedSize u32 0 0xffffffff 0
  2 kCompressStartOffset u32 0 0xffffffff 28 defaultproc=2
element 4 kBackupLibraryCheckSum backup channels=3 params=1
  0 kCheckSum u32 0 0xffffffff 0
element 5 kFader scene channels=4 params=2 related=39
  0 kFader u16 0 1023 823 minmax=3 get=1
  1 kOn bit 0 1 1 exception=4 group=1
element 6 - setup channels=1 params=1
  0 - u8 0 0 0
element 7 kMeter meter channels=2 params=1
  0 kMeter u8 0 255 0
"""

LAYOUTS = """\
vertable SceneVerTable
version 1
  kFader 0-1
version 0 from=1 converter=SceneElements0Converter
  channels kFader 0-1 2
vertable PartVerTable
version 0
  kFader kFader part
"""

LIBRARIES = """\
library 0 kScene max=3 min=0 readonly=0 flags=0x5d
  variant SceneVerTable filter=1 factory=1
"""

BLOCKS = """\
block 0 PartVerTable postrecall=25
"""

LEVELS = """\
law kLaw count=4 first=-32768
  segment 1 3 -100 0
"""

EFFECTS = """\
type 0 "HALL" 10 20
type 1 "ROOM" 5
"""

FACTORY = """\
image 1 SceneVerTable
  set kFader kFader ch=0 500
"""

GOOD = {"elements.txt": ELEMENTS, "layouts.txt": LAYOUTS, "libraries.txt": LIBRARIES, "blocks.txt": BLOCKS,
        "levels.txt": LEVELS, "effects.txt": EFFECTS, "factory.txt": FACTORY}


def replace(name, old, new):
    def edit(files):
        assert old in files[name], (name, old)
        files[name] = files[name].replace(old, new, 1)
    return edit


# (what is wrong, edit of the good data, file, line, message fragment)
CASES = [
    ("duplicate element name", replace("elements.txt", "element 7 kMeter", "element 7 kFader"),
     "elements.txt", 21, "duplicate element name 'kFader'"),
    ("duplicate parameter name", replace("elements.txt", "1 kOn bit", "1 kFader bit"),
     "elements.txt", 18, "duplicate parameter name 'kFader'"),
    ("missing element name", replace("elements.txt", "element 5 kFader", "element 5 -"),
     "elements.txt", 16, "missing name of element 5"),
    ("missing parameter name", replace("elements.txt", "1 kOn bit", "1 - bit"),
     "elements.txt", 18, "missing parameter name"),
    ("parameter count differs", replace("elements.txt", "channels=4 params=2", "channels=4 params=3"),
     "elements.txt", 16, "declares 3 parameters but lists 2"),
    ("unknown kind", replace("elements.txt", "0 kFader u16", "0 kFader u12"),
     "elements.txt", 17, "unknown kind 'u12'"),
    ("minimum above maximum", replace("elements.txt", "u16 0 1023 823", "u16 1024 1023 1023"),
     "elements.txt", 17, "minimum 1024 above maximum 1023"),
    ("unsigned 32-bit compared unsigned", replace("elements.txt", "kCheckSum u32 0 0xffffffff 0",
                                                   "kCheckSum u32 0xffffffff 1 1"),
     "elements.txt", 15, "above maximum"),
    ("default outside its range", replace("elements.txt", "u16 0 1023 823", "u16 0 1023 1024"),
     "elements.txt", 17, "default 1024 outside 0..1023"),
    ("exception procedure beyond its table", replace("elements.txt", "exception=4", "exception=59"),
     "elements.txt", 18, "exception procedure 59 beyond its table"),
    ("min-max procedure beyond its table", replace("elements.txt", "minmax=3", "minmax=26"),
     "elements.txt", 17, "minmax procedure 26 beyond its table"),
    ("default procedure beyond its table", replace("elements.txt", "defaultproc=2", "defaultproc=20"),
     "elements.txt", 13, "defaultproc procedure 20 beyond its table"),
    ("get procedure beyond its table", replace("elements.txt", "get=1", "get=15"),
     "elements.txt", 17, "get procedure 15 beyond its table"),
    ("related procedure beyond its table", replace("elements.txt", "related=39", "related=133"),
     "elements.txt", 16, "related procedure 133 beyond its table"),
    ("layout names a missing parameter", replace("layouts.txt", "kFader 0-1\n", "kFader 0-2\n"),
     "layouts.txt", 3, "'kFader' has no parameter 2"),
    ("layout names a missing element", replace("layouts.txt", "kFader 0-1\n", "kFaderX 0-1\n"),
     "layouts.txt", 3, "unknown element 'kFaderX'"),
    ("bit parameter in a split row", replace("layouts.txt", "kFader kFader part", "kFader 0-1 split"),
     "layouts.txt", 8, "split rows carry no bit parameters"),
    ("older version without converter", replace("layouts.txt", " converter=SceneElements0Converter", ""),
     "layouts.txt", 4, "needs a converter name"),
    ("converter fill beyond the element's channels",
     replace("layouts.txt", "vertable SceneVerTable\n", "vertable SceneVerTable\nfill kFader kFader 3-4 1\n"),
     "layouts.txt", 2, "beyond 'kFader''s 4"),
    ("converter fill with too few values",
     replace("layouts.txt", "vertable SceneVerTable\n", "vertable SceneVerTable\nfill kFader kFader 0-2 1,2\n"),
     "layouts.txt", 2, "2 values for 3 channels"),
    ("converter force inside a version",
     replace("layouts.txt", "  channels kFader 0-1 2\n", "  channels kFader 0-1 2\nforce kFader kFader 0 1\n"),
     "layouts.txt", 6, "belongs to a vertable, before its versions"),
    ("deliver filter beyond its table", replace("libraries.txt", "filter=1", "filter=7"),
     "libraries.txt", 2, "filter index 7 beyond its table"),
    ("version table without a user", replace("blocks.txt", "PartVerTable", "SceneVerTable"),
     "blocks.txt", 1, "used twice"),
    ("level step not in whole hundredths", replace("levels.txt", "-100 0", "-100 1"),
     "levels.txt", 2, "not a whole number of hundredths"),
    ("level law with a gap", replace("levels.txt", "segment 1 3", "segment 2 3"),
     "levels.txt", 1, "no segment covers index 1"),
    ("effect types out of order", replace("effects.txt", "type 1", "type 2"),
     "effects.txt", 2, "type 2 out of order"),
    ("factory value outside its range", replace("factory.txt", "ch=0 500", "ch=0 2000"),
     "factory.txt", 1, "outside 0..1023"),
    ("factory image missing", replace("factory.txt", "image 1 ", "image 2 "),
     "factory.txt", 1, "image 1 is named by a block or library but not given"),
]


def write(folder, files):
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)


def run(data, out):
    return subprocess.run([sys.executable, TABLEGEN, "--data", data, "--out", out],
                          capture_output=True, text=True)


class TablegenRefusesBadData(unittest.TestCase):
    def test_good_data_generates_every_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            data, out = os.path.join(tmp, "data"), os.path.join(tmp, "out")
            os.mkdir(data)
            write(data, GOOD)
            result = run(data, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(sorted(os.listdir(out)), sorted(
                ["MemIds.h", "MemTables.cpp", "MemLayouts.h", "MemLayouts.cpp", "MemNames.h", "MemNames.cpp",
                 "FaderTable.h", "FaderTable.cpp", "EffectTable.h", "EffectTable.cpp", "DefaultImages.h",
                 "DefaultImages.cpp", "MemConverters.h", "MemConverters.cpp"]))

    def test_bad_data(self):
        for what, edit, name, line, fragment in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                data, out = os.path.join(tmp, "data"), os.path.join(tmp, "out")
                os.mkdir(data)
                files = dict(GOOD)
                edit(files)
                write(data, files)
                # Outputs of an earlier good run must not survive a refused one.
                os.mkdir(out)
                open(os.path.join(out, "MemTables.cpp"), "w").close()
                result = run(data, out)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"{os.path.join(data, name)}:{line}: ", result.stderr)
                self.assertIn(fragment, result.stderr)
                self.assertEqual(os.listdir(out), [])


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
REAL_DATA = os.path.join(ROOT, "src", "engine", "data")
REAL_VALUETABLES = os.path.join(ROOT, "src", "memapi", "data", "valuetables.txt")

VALUETABLES = """\
strings 7 count=4
  "a" "b" "c" "d"
"""

DISPLAYS = """\
format -3 0 72
shown 7 kFader kFader
"""


def run_checked(data, out, valuetables):
    return subprocess.run([sys.executable, TABLEGEN, "--data", data, "--out", out, "--valuetables", valuetables],
                          capture_output=True, text=True)


def line_of(text, fragment):
    return next(n for n, line in enumerate(text.splitlines(), 1) if fragment in line)


class TablegenChecksRangesAgainstDisplays(unittest.TestCase):
    """A range that runs past the value table or number format showing it is refused at its own row."""

    def generate(self, files, valuetables=VALUETABLES):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        data, out = os.path.join(tmp.name, "data"), os.path.join(tmp.name, "out")
        os.mkdir(data)
        write(data, files)
        tables = os.path.join(tmp.name, "valuetables.txt")
        with open(tables, "w", encoding="utf-8") as f:
            f.write(valuetables)
        return data, run_checked(data, out, tables), out

    def test_small_cases(self):
        fader_line = line_of(ELEMENTS, "0 kFader u16")
        cases = [
            ("row within its table", "kFader u16 0 1023 823", "kFader u16 0 3 3", DISPLAYS, None, None),
            ("row past its table", None, None, DISPLAYS, fader_line, "runs past value table 7 (4 entries)"),
            ("row past its format", "kFader u16 0 1023 823", "kFader u16 0 80 3",
             DISPLAYS.replace("shown 7", "shown -3"), fader_line, "runs past format -3 (0..72)"),
            ("row within a list", "kFader u16 0 1023 823", "kFader u16 0 2 1",
             DISPLAYS.replace("shown 7", "shown list=3"), None, None),
            ("offset moves the row", "kFader u16 0 1023 823", "kFader u16 1 4 1",
             DISPLAYS.replace("shown 7", "shown 7 offset=-1"), None, None),
            ("unknown table", "kFader u16 0 1023 823", "kFader u16 0 3 3", DISPLAYS.replace("shown 7", "shown 9"),
             None, "no value table 9"),
            ("unknown parameter", "kFader u16 0 1023 823", "kFader u16 0 3 3",
             DISPLAYS.replace("kFader kFader", "kFader kLevel"), None, "has no parameter 'kLevel'"),
        ]
        for what, old, new, displays, line, fragment in cases:
            with self.subTest(what):
                files = dict(GOOD, **{"displays.txt": displays, "factory.txt": FACTORY.replace(" 500", " 2")})
                if old:
                    files["elements.txt"] = files["elements.txt"].replace(old, new, 1)
                data, result, out = self.generate(files)
                if fragment is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    continue
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(fragment, result.stderr)
                if line is not None:
                    self.assertIn(f"{os.path.join(data, 'elements.txt')}:{line}: ", result.stderr)
                self.assertFalse(os.path.exists(out) and os.listdir(out))

    def test_displays_need_the_value_tables(self):
        with tempfile.TemporaryDirectory() as tmp:
            data, out = os.path.join(tmp, "data"), os.path.join(tmp, "out")
            os.mkdir(data)
            write(data, dict(GOOD, **{"displays.txt": DISPLAYS}))
            result = run(data, out)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("needs --valuetables", result.stderr)

    def test_real_data_passes_and_a_planted_row_is_refused(self):
        real = {}
        for name in os.listdir(REAL_DATA):
            with open(os.path.join(REAL_DATA, name), encoding="utf-8") as f:
                real[name] = f.read()
        with open(REAL_VALUETABLES, encoding="utf-8") as f:
            valuetables = f.read()
        _, result, _ = self.generate(real, valuetables)
        self.assertEqual(result.returncode, 0, result.stderr)
        # The head amp's gain as it was before the check: the whole byte, down to -245dB.
        old = "  1 kHAGain u8 0 72 72\n"
        self.assertIn(old, real["elements.txt"])
        planted = dict(real, **{"elements.txt": real["elements.txt"].replace(old, "  1 kHAGain u8 0 255 72\n", 1)})
        data, result, _ = self.generate(planted, valuetables)
        self.assertNotEqual(result.returncode, 0)
        line = line_of(planted["elements.txt"], "kHAGain u8 0 255")
        self.assertIn(f"{os.path.join(data, 'elements.txt')}:{line}: ", result.stderr)
        self.assertIn("kInputHA/kHAGain 0..255 runs past format -3 (0..72)", result.stderr)


if __name__ == "__main__":
    unittest.main()
