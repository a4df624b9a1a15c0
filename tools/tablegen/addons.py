#!/usr/bin/env python3
"""Generates the table of the internal add-ons from src/component/editor/data/addons.txt."""
import argparse
import re
import sys

ROLES = {"editor": "AddOnRole::kEditor", "command": "AddOnRole::kCommand", "service": "AddOnRole::kService"}
UUID = re.compile(r"^\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}$")
NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def parse(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) != 4:
                sys.exit(f"{path}:{number}: expected name, identifier, editors and role")
            name, uuid, editors, role = parts
            if not NAME.match(name) or not UUID.match(uuid) or not editors.isdigit() or role not in ROLES:
                sys.exit(f"{path}:{number}: malformed row")
            if any(r[0] == name for r in rows):
                sys.exit(f"{path}:{number}: {name} appears twice")
            rows.append((name, uuid, int(editors), role))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rows = parse(args.data)
    lines = ["// Generated from addons.txt by tools/tablegen/addons.py; do not edit.",
             '#include "AddOnTable.h"', "",
             "namespace {", "const AddOnTableRow kRows[] = {"]
    for name, uuid, editors, role in rows:
        lines.append(f'    {{"{name}", "{uuid}", {editors}, {ROLES[role]}}},')
    lines += ["};", "} // namespace", "",
              "const AddOnTableRow* addOnTable() {", "    return kRows;", "}", "",
              "int addOnTableSize() {", f"    return {len(rows)};", "}", ""]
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
