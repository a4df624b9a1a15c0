#!/usr/bin/env python3
"""Generates the chunked container's category table from src/memapi/data/smtcategories.txt.

Refuses bad lines with a file:line message and writes nothing then."""

import argparse
import os
import sys

VERSION = 0x0350


class DataError(Exception):
    pass


def numbers(text, where):
    lo, _, hi = text.partition("-")
    try:
        a = int(lo, 10)
        b = int(hi, 10) if hi else a
    except ValueError:
        raise DataError(f"{where}: '{text}' is not a category or range")
    if not 0 <= a <= b <= 255:
        raise DataError(f"{where}: '{text}' lies outside 0..255")
    return range(a, b + 1)


def parse(path):
    rows = {}
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            where = f"{path}:{lineno}"
            kind = line[0]
            if kind not in ("container", "leaf"):
                raise DataError(f"{where}: kind '{kind}' must be container or leaf")
            for cell in line[1:]:
                for n in numbers(cell, where):
                    if n in rows:
                        raise DataError(f"{where}: category {n} given twice")
                    rows[n] = kind == "container"
    if not rows:
        raise DataError(f"{path}: no categories")
    return sorted(rows.items())


def emit(rows, out_path):
    lines = [
        "// Generated from src/memapi/data/smtcategories.txt by tools/tablegen/smtcategories.py. Do not edit.",
        '#include "SmtCategories.h"',
        "",
        "const SmtCategoryRow smtCategoryTable[] = {",
    ]
    for category, container in rows:
        lines.append(f"    {{{VERSION:#06x}, {category}, {'true' if container else 'false'}}},")
    lines += ["};", "", f"const unsigned smtCategoryCount = {len(rows)};", ""]
    tmp = out_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(tmp, out_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        rows = parse(args.data)
    except DataError as e:
        print(e, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    emit(rows, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
