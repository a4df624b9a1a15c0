"""Checks the ranges of elements.txt against the displays that show them (src/engine/data/displays.txt).

A window shows a parameter through a value table (its entries, by the memory interface's value tables),
a number format (the values it shows as the console does) or a pop-up of labels. A row whose range runs
past what its display shows would let a control reach values that read as nothing, or as a level the
console cannot make, so such a row is refused with its own file:line.
"""

import os

from model import DataError, source_lines


class Display:
    def __init__(self, kind, ident, lo, hi, line):
        self.kind = kind  # "table", "format" or "list"
        self.ident = ident
        self.lo = lo
        self.hi = hi
        self.line = line

    def describe(self):
        if self.kind == "table":
            return f"value table {self.ident} ({self.hi - self.lo + 1} entries)"
        if self.kind == "format":
            return f"format {self.ident} ({self.lo}..{self.hi})"
        return f"a list of {self.hi + 1} labels"


def _int(path, line, text, what):
    try:
        return int(text, 0)
    except ValueError:
        raise DataError(path, line, f"{what} '{text}' is not a number")


def table_extents(valuetables_path, levels_path):
    """Entry count of every value table (the largest of its variants), by id."""
    import valuetables

    try:
        _, strings, _ = valuetables.read(valuetables_path, levels_path)
    except valuetables.DataError as e:
        raise DataError(valuetables_path, 0, str(e))
    return {ident: max(len(v) for v in variants.values()) for ident, variants in strings.items()}


def read_displays(path, elements, table_counts):
    """Returns [(element, param, display, offset, line)] after checking every name and id."""
    by_name = {e.name: e for e in elements if e.name}
    formats = {}
    shown = []
    seen = {}
    for line, _, tokens in source_lines(path):
        word = tokens[0]
        if word == "format":
            if len(tokens) != 4:
                raise DataError(path, line, "expected 'format <id> <minimum> <maximum>'")
            ident = _int(path, line, tokens[1], "format id")
            if not -11 <= ident <= -1:
                raise DataError(path, line, f"format id {ident} is not one of -11..-1")
            lo, hi = _int(path, line, tokens[2], "minimum"), _int(path, line, tokens[3], "maximum")
            if lo > hi:
                raise DataError(path, line, f"format {ident}: minimum {lo} above maximum {hi}")
            if ident in formats:
                raise DataError(path, line, f"format {ident} given twice")
            formats[ident] = Display("format", ident, lo, hi, line)
            continue
        if word != "shown" or len(tokens) < 4:
            raise DataError(path, line, "expected 'format ...' or 'shown <display> [offset=<n>] <element> "
                            "<parameter> ...'")
        rest = tokens[2:]
        offset = 0
        if rest[0].startswith("offset="):
            offset = _int(path, line, rest[0][len("offset="):], "offset")
            rest = rest[1:]
        shown_by = tokens[1]
        if shown_by.startswith("list="):
            n = _int(path, line, shown_by[len("list="):], "label count")
            if n < 1:
                raise DataError(path, line, "a list needs at least one label")
            display = Display("list", shown_by, 0, n - 1, line)
        else:
            ident = _int(path, line, shown_by, "display id")
            if ident < 0:
                if ident not in formats:
                    raise DataError(path, line, f"format {ident} has no 'format' line above")
                display = formats[ident]
            else:
                if ident not in table_counts:
                    raise DataError(path, line, f"no value table {ident}")
                display = Display("table", ident, 0, table_counts[ident] - 1, line)
        if len(rest) < 2:
            raise DataError(path, line, "expected an element and at least one parameter")
        element = by_name.get(rest[0])
        if element is None:
            raise DataError(path, line, f"no element '{rest[0]}'")
        for name in rest[1:]:
            index = element.param_index(name)
            if index is None:
                raise DataError(path, line, f"element '{element.name}' has no parameter '{name}'")
            key = (element.index, index)
            if key in seen:
                raise DataError(path, line, f"{element.name}/{name} is already shown at line {seen[key]}")
            seen[key] = line
            shown.append((element, element.params[index], display, offset, line))
    return shown


def check_displays(elements, elements_path, displays_path, valuetables_path, levels_path):
    """Refuses the first row whose range or default runs past its display."""
    counts = table_extents(valuetables_path, levels_path)
    shown = read_displays(displays_path, elements, counts)
    for element, p, display, offset, line in shown:
        lo, hi = p.min + offset, p.max + offset
        if lo < display.lo or hi > display.hi:
            raise DataError(elements_path, p.line,
                            f"{element.name}/{p.name} {p.min}..{p.max} runs past {display.describe()} that shows "
                            f"it ({os.path.basename(displays_path)}:{line})")
    return shown
