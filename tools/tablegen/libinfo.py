#!/usr/bin/env python3
"""Generates the memory interface's library information table from src/memapi/data/libinfo.txt,
and, when given, its console-file and user-key sister tables from their own sources.

Refuses bad rows with a file:line message and writes nothing then."""

import argparse
import os
import sys

FIELDS = ("title", "bulk kind", "transfer name", "category", "kind", "bulk entry", "first entry", "count",
          "part", "entry offset", "flags")
END_CATEGORY = 0x7FFF


class DataError(Exception):
    pass


def number(text, where, field, lo, hi):
    try:
        value = int(text, 0)
    except ValueError:
        raise DataError(f"{where}: {field} '{text}' is not a number")
    if not lo <= value <= hi:
        raise DataError(f"{where}: {field} {value} is outside {lo}..{hi}")
    return value


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def parse(path, allow_count_zero=False, allow_no_name=False):
    rows = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            where = f"{path}:{lineno}"
            cells = [c.strip() for c in line.split("|")]
            if len(cells) != len(FIELDS):
                raise DataError(f"{where}: {len(cells)} fields, expected {len(FIELDS)}")
            title, bulk, name, category, kind, bulk_entry, first, count, part, offset, flags = cells
            if not title:
                raise DataError(f"{where}: empty title")
            if allow_no_name and name == "-":
                name = ""
            elif len(name) != 8 or not name.isascii():
                raise DataError(f"{where}: transfer name '{name}' must be 8 ASCII characters")
            prefix, _, constant = kind.partition(":")
            if prefix == "library":
                kind_expr = f"library::{constant}"
            elif prefix == "block":
                kind_expr = f"-(block::{constant} + 1)"
            else:
                raise DataError(f"{where}: kind '{kind}' must be library:<name> or block:<name>")
            if not constant.startswith("k") or not constant.isidentifier():
                raise DataError(f"{where}: kind '{kind}' names no constant")
            category_value = number(category, where, "category", 0, 0xFFFF)
            if category_value == END_CATEGORY:
                raise DataError(f"{where}: category {END_CATEGORY:#x} is reserved for the end of the table")
            rows.append((
                number(part, where, "part", 0, 4),
                number(offset, where, "entry offset", 0, 1),
                c_string(title),
                number(bulk, where, "bulk kind", 0, 0x7F),
                c_string(name),
                category_value,
                kind_expr,
                number(bulk_entry, where, "bulk entry", 0, 0x3FFF),
                number(first, where, "first entry", 0, 0xFFFF),
                number(count, where, "count", 0 if allow_count_zero else 1, 0xFFFF),
                number(flags, where, "flags", 0, 0xFFFFFFFF),
            ))
    if not rows:
        raise DataError(f"{path}: no rows")
    return rows


def table_lines(symbol, rows):
    lines = [f"const TCAT_ID_Plus_LibKind {symbol}[] = {{"]
    for part, offset, title, bulk, name, category, kind, bulk_entry, first, count, flags in rows:
        lines.append(f"    {{{part}, {offset}, {title}, {bulk:#04x}, {name}, {category}, {kind}, {bulk_entry}, "
                     f"{first}, {count}, {flags:#x}}},")
    lines.append('    {0, 0, "", 0, "", kEndCategory, 0, 0, 0, 0, 0},')
    lines += ["};", ""]
    return lines


def emit(tables, out_path):
    lines = [
        "// Generated from src/memapi/data/libinfo*.txt by tools/tablegen/libinfo.py. Do not edit.",
        '#include "SyncTables.h"',
        "",
        '#include "MemIds.h"',
        "",
        "namespace NS_SyncTables {",
        "",
    ]
    for symbol, rows in tables:
        lines += table_lines(symbol, rows)
    lines += ["} // namespace NS_SyncTables", ""]
    tmp = out_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(tmp, out_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", required=True)
    parser.add_argument("--console-file")
    parser.add_argument("--user-key")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        tables = [("gLibInfoTable", parse(args.data))]
        if args.console_file:
            tables.append(("gConsoleFileTable", parse(args.console_file, True, True)))
        if args.user_key:
            tables.append(("gUserKeyTable", parse(args.user_key, True, True)))
    except DataError as e:
        print(e, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    emit(tables, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
