#!/usr/bin/env python3
"""Generates the table of the console's page bookmark names from its readable source.

The source sets the models with "models A/B/C" lines; every other line is a four-character page code
and its name. A malformed source is refused with file:line and nothing is written.
"""
import argparse
import re
import sys

MODEL_BITS = {"K9RX_32": 1, "K9RX_48": 2, "K9RX_ES": 4}
CODE = re.compile(r"^[A-Z0-9]{4}$")


def fail(path, number, message):
    sys.exit(f"{path}:{number}: {message}")


def parse(path):
    rows = []
    mask = None
    seen = set()
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip()
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            head, _, rest = line.partition(" ")
            if head == "models":
                names = rest.strip().split("/")
                if not rest.strip() or any(n not in MODEL_BITS for n in names):
                    fail(path, number, f"unknown models '{rest.strip()}'")
                mask = sum(MODEL_BITS[n] for n in set(names))
                continue
            if mask is None:
                fail(path, number, "a code before any models line")
            if not CODE.match(head):
                fail(path, number, f"'{head}' is no four-character page code")
            name = rest.strip()
            if not name or '"' in name or "\\" in name or not name.isascii():
                fail(path, number, "missing or unusable name")
            if (head, mask) in seen:
                fail(path, number, f"{head} appears twice for the same models")
            seen.add((head, mask))
            rows.append((head, name, mask))
    if not rows:
        fail(path, 0, "no page codes")
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rows = parse(args.data)
    lines = ["// Generated from bookmarks.txt by tools/tablegen/bookmarks.py; do not edit.",
             '#include "BookmarkNameRows.h"', "",
             "namespace {", "const BookmarkNameRow kBookmarkRows[] = {"]
    for code, name, mask in rows:
        value = int.from_bytes(code.encode("ascii"), "big")
        lines.append(f'    {{0x{value:08X}, "{name}", {mask}}}, // {code}')
    lines += ["};", "} // namespace", "",
              "const BookmarkNameRow* bookmarkNameRows() {", "    return kBookmarkRows;", "}", "",
              "int bookmarkNameRowCount() {", f"    return {len(rows)};", "}", ""]
    text = "\n".join(lines)
    try:
        with open(args.out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
