"""Reads level laws (src/engine/data/levels.txt) and expands them into tables of dB x 100."""

from model import DataError, parse_int, source_lines, split_options

SYMBOL_CHARS = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")


class Law:
    def __init__(self, symbol, count, first, line):
        self.symbol = symbol
        self.count = count
        self.first = first
        self.line = line
        self.segments = []
        self.values = []


def read_levels(path):
    """A data set without a levels file has no laws."""
    import os

    if not os.path.exists(path):
        return []
    laws = []
    law = None
    for line, indent, tokens in source_lines(path):
        if indent == 0:
            if tokens[0] != "law" or len(tokens) < 3 or not set(tokens[1]) <= SYMBOL_CHARS:
                raise DataError(path, line, "expected 'law <symbol> count=<n> [first=<value>]'")
            options, _ = split_options(path, line, tokens[2:], ("count", "first"))
            if "count" not in options:
                raise DataError(path, line, "law without count=")
            count = parse_int(path, line, options["count"], "count")
            if not 2 <= count <= 65536:
                raise DataError(path, line, f"count {count} out of range")
            first = parse_int(path, line, options.get("first", "0"), "first value")
            law = Law(tokens[1], count, first, line)
            laws.append(law)
            continue
        if law is None or tokens[0] != "segment" or len(tokens) != 5:
            raise DataError(path, line, "expected 'segment <first> <last> <from> <to>' inside a law")
        i0, i1, v0, v1 = (parse_int(path, line, t, "segment field") for t in tokens[1:])
        if not 0 <= i0 < i1 < law.count:
            raise DataError(path, line, f"segment {i0}..{i1} outside 0..{law.count - 1}")
        if (v1 - v0) % (i1 - i0):
            raise DataError(path, line, "the segment's step is not a whole number of hundredths")
        law.segments.append((line, i0, i1, v0, v1))
    for law in laws:
        expand(path, law)
    return laws


def expand(path, law):
    values = [None] * law.count
    values[0] = law.first
    for line, i0, i1, v0, v1 in law.segments:
        step = (v1 - v0) // (i1 - i0)
        for i in range(i0, i1 + 1):
            v = v0 + step * (i - i0)
            if values[i] is not None and values[i] != v and i != 0:
                raise DataError(path, line, f"index {i} is {values[i]} in another segment, {v} here")
            values[i] = v
    missing = [i for i, v in enumerate(values) if v is None]
    if missing:
        raise DataError(path, law.line, f"{law.symbol}: no segment covers index {missing[0]}")
    for i, v in enumerate(values):
        if not -32768 <= v <= 32767:
            raise DataError(path, law.line, f"{law.symbol}[{i}] = {v} does not fit 16 bits")
        if i > 0 and v <= values[i - 1]:
            raise DataError(path, law.line, f"{law.symbol} does not ascend at index {i}")
    law.values = values
