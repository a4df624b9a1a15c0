#!/usr/bin/env python3
"""Generates the synchronisation's parameter lists from src/memapi/data/prepost.txt, resolving
element and parameter names against src/engine/data/elements.txt.

Refuses bad rows with a file:line message and writes nothing then."""

import argparse
import os
import re
import sys

ALL = 127


class DataError(Exception):
    pass


def read_elements(path):
    elements = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"element\s+(\d+)\s+(\w+)", line)
            if m:
                current = {}
                elements[m.group(2)] = current
                continue
            m = re.match(r"\s+(\d+)\s+(\w+)", line)
            if m and current is not None:
                current[m.group(2)] = int(m.group(1))
    return elements


def parse(path, elements):
    lists = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            cells = line.split("#", 1)[0].split()
            if not cells:
                continue
            where = f"{path}:{lineno}"
            if cells[0] == "list":
                if len(cells) != 2 or not cells[1].isidentifier():
                    raise DataError(f"{where}: 'list <name>' expected")
                lists.append((cells[1], []))
                continue
            if not lists:
                raise DataError(f"{where}: a row before the first list")
            if len(cells) != 3:
                raise DataError(f"{where}: 3 fields expected")
            element, params, channel = cells
            if element not in elements:
                raise DataError(f"{where}: no element '{element}'")
            names = elements[element]
            if channel == "all":
                channel_expr = str(ALL)
            else:
                try:
                    channel_expr = str(int(channel))
                except ValueError:
                    raise DataError(f"{where}: channel '{channel}' is not a number or all")
            rows = lists[-1][1]
            if params == "all":
                rows.append((f"elem::{element}", str(ALL), channel_expr))
                continue
            first, _, last = params.partition("..")
            last = last or first
            for name in (first, last):
                if name not in names:
                    raise DataError(f"{where}: element {element} has no parameter '{name}'")
            if names[last] < names[first]:
                raise DataError(f"{where}: {first}..{last} runs backwards")
            by_number = {v: k for k, v in names.items()}
            for n in range(names[first], names[last] + 1):
                if n not in by_number:
                    raise DataError(f"{where}: parameter {n} of {element} has no name")
                rows.append((f"elem::{element}", f"param::{element}::{by_number[n]}", channel_expr))
    if not lists:
        raise DataError(f"{path}: no lists")
    return lists


def emit(lists, out_path):
    lines = [
        "// Generated from src/memapi/data/prepost.txt by tools/tablegen/prepost.py. Do not edit.",
        '#include "SyncTables.h"',
        "",
        '#include "MemIds.h"',
        "",
        "namespace SyncLibMappings {",
        "",
    ]
    for name, rows in lists:
        lines.append(f"const TPrePostParams {name}[] = {{")
        for e, p, c in rows:
            lines.append(f"    {{{e}, {p}, {c}}},")
        lines += ["    {-1, -1, -1},", "};", ""]
    lines += ["} // namespace SyncLibMappings", ""]
    tmp = out_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(tmp, out_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", required=True)
    parser.add_argument("--elements", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        lists = parse(args.data, read_elements(args.elements))
    except DataError as e:
        print(e, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    emit(lists, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
