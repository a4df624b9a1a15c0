#!/usr/bin/env python3
"""Generates the effect engine's vocabulary tables from src/memapi/data/fxvocabulary.txt.

Checks every row (counts, kinds, lists, tempo partners) and that the maxima the kinds give each effect
type equal the effect maximum table of the engine (src/engine/data/effects.txt); refuses any difference
with a file:line message and writes nothing then. --write-effects rewrites that table from the kinds."""

import argparse
import os
import re
import sys

NUM_KINDS = 383
NUM_TYPES = 70
NUM_CATEGORIES = 64
NUM_TEMPO_ROWS = 28
WORDS = 32
TOKEN = re.compile(r'"((?:[^"\\]|\\x[0-9a-fA-F]{2}|\\\\|\\")*)"|(\S+)')


class DataError(Exception):
    pass


def unescape(text):
    return re.sub(r"\\x([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), text)


def tokens(line):
    out = []
    for m in TOKEN.finditer(line):
        out.append(("s", unescape(m.group(1))) if m.group(1) is not None else ("w", m.group(2)))
    return out


def num(tok, where, lo, hi, field):
    kind, text = tok
    if kind != "w":
        raise DataError(f"{where}: {field} must be a number")
    try:
        v = int(text, 0)
    except ValueError:
        raise DataError(f"{where}: {field} '{text}' is not a number")
    if not lo <= v <= hi:
        raise DataError(f"{where}: {field} {v} is outside {lo}..{hi}")
    return v


def text(tok, where, field, maxlen=64):
    if tok[0] != "s":
        raise DataError(f"{where}: {field} must be quoted")
    if len(tok[1]) > maxlen:
        raise DataError(f"{where}: {field} '{tok[1]}' is longer than {maxlen}")
    return tok[1]


def mark(toks, where):
    if not toks or toks[-1] not in (("w", "given"), ("w", "chosen")):
        raise DataError(f"{where}: the row must end in 'given' or 'chosen'")
    return toks[:-1]


def read(path):
    d = {"kinds": {}, "types": {}, "cats": {}, "tempo": {}, "lists": {}, "values": {}, "labels": {},
         "offered": None, "presets": None}
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for n, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{path}:{n}"
        toks = mark(tokens(line), where)
        head = toks[0][1]
        rest = toks[1:]
        if head == "kind":
            if len(rest) != 11:
                raise DataError(f"{where}: a kind row has 11 fields")
            k = num(rest[0], where, 0, NUM_KINDS - 1, "kind")
            if k in d["kinds"] or k != len(d["kinds"]):
                raise DataError(f"{where}: kind {k} out of order")
            row = dict(name=text(rest[1], where, "name", 8), unit=text(rest[2], where, "unit", 2),
                       max=num(rest[3], where, 0, 0xFFFFFFFF, "maximum"),
                       offset=num(rest[4], where, -32768, 32767, "offset"),
                       fmt=num(rest[5], where, 0, 7, "format kind"), width=num(rest[6], where, 1, 15, "width"),
                       dec=num(rest[7], where, 0, 15, "decimals"), table=num(rest[8], where, -1, 127, "table"),
                       maxlabel=text(rest[9], where, "label", 12), minlabel=text(rest[10], where, "label", 12),
                       line=n)
            if len(row["unit"]) != 2:
                raise DataError(f"{where}: the unit has two characters")
            if row["fmt"] in (5, 7):
                raise DataError(f"{where}: format kind {row['fmt']} does not exist")
            d["kinds"][k] = row
        elif head == "type":
            if len(rest) != 8:
                raise DataError(f"{where}: a type row has 8 fields")
            t = num(rest[0], where, 0, NUM_TYPES - 1, "type")
            if t != len(d["types"]):
                raise DataError(f"{where}: type {t} out of order")
            tempo = 0xFF if rest[4] == ("w", "-") else num(rest[4], where, 0, NUM_TEMPO_ROWS - 1, "tempo row")
            d["types"][t] = dict(name=text(rest[1], where, "name", 16), cat=num(rest[2], where, 0, 63, "category"),
                                 count=num(rest[3], where, 0, WORDS, "count"), tempo=tempo,
                                 io_in=int(rest[5][1], 16), io_out=int(rest[6][1], 16),
                                 alloc=num(rest[7], where, 1, 4, "allocation"), line=n)
        elif head == "category":
            c = num(rest[0], where, 0, NUM_CATEGORIES - 1, "category")
            d["cats"][c] = [num(x, where, 0, NUM_KINDS - 1, "kind") for x in rest[1:]]
            if len(d["cats"][c]) > WORDS:
                raise DataError(f"{where}: more than {WORDS} offsets")
        elif head == "tempo":
            r = num(rest[0], where, 0, NUM_TEMPO_ROWS - 1, "tempo row")
            links = {}
            for x in rest[1:]:
                parts = x[1].split(":")
                if len(parts) != 3:
                    raise DataError(f"{where}: a link is <offset>:<kind>:<partner>")
                o, lk, p = (num(("w", v), where, 0, 255, "link field") for v in parts)
                if o >= WORDS or p >= WORDS or lk not in (1, 2, 4, 5, 6, 7, 9, 10):
                    raise DataError(f"{where}: link {x[1]} is not valid")
                links[o] = (lk, p)
            d["tempo"][r] = links
        elif head == "list":
            idx = num(rest[0], where, 0, 127, "formatter index")
            d["lists"][idx] = [text(x, where, "entry", 8) for x in rest[1:]]
        elif head == "values":
            d["values"][rest[0][1]] = [num(x, where, -0x80000000, 0xFFFFFFFF, "value") for x in rest[1:]]
        elif head == "labels":
            d["labels"][rest[0][1]] = [text(x, where, "label", 12) for x in rest[1:]]
        elif head == "offered":
            d["offered"] = [num(x, where, 0, NUM_TYPES - 1, "type") for x in rest]
        elif head == "presets":
            d["presets"] = {}
            for x in rest:
                a, b = x[1].split(":")
                d["presets"][num(("w", a), where, 0, NUM_TYPES - 1, "type")] = num(("w", b), where, 1, 199, "entry")
        else:
            raise DataError(f"{where}: unknown row '{head}'")
    check(path, d)
    return d


def check(path, d):
    if len(d["kinds"]) != NUM_KINDS:
        raise DataError(f"{path}: {len(d['kinds'])} kinds, expected {NUM_KINDS}")
    if len(d["types"]) != NUM_TYPES:
        raise DataError(f"{path}: {len(d['types'])} types, expected {NUM_TYPES}")
    for r in range(NUM_TEMPO_ROWS):
        if r not in d["tempo"]:
            raise DataError(f"{path}: tempo row {r} missing")
    for c in range(NUM_CATEGORIES):
        if c not in d["cats"]:
            raise DataError(f"{path}: category {c} missing")
    for t, row in d["types"].items():
        where = f"{path}:{row['line']}"
        if len(d["cats"][row["cat"]]) != row["count"]:
            raise DataError(f"{where}: type {t} uses {row['count']} offsets, its category lays out "
                            f"{len(d['cats'][row['cat']])}")
        if row["tempo"] != 0xFF:
            for o, (lk, p) in d["tempo"][row["tempo"]].items():
                if o >= row["count"] or p >= row["count"]:
                    raise DataError(f"{where}: tempo link {o}->{p} lies beyond the type's {row['count']} offsets")
    for k, row in d["kinds"].items():
        where = f"{path}:{row['line']}"
        if row["fmt"] in (2, 4) and row["table"] in d["lists"]:
            # The display offset moves the whole range along the list (the gate types start at its 7th).
            last = row["max"] + row["offset"]
            if row["offset"] < 0 or last >= len(d["lists"][row["table"]]):
                raise DataError(f"{where}: kind {k} reaches {last}, list {row['table']} has "
                                f"{len(d['lists'][row['table']])} entries")
    if d["offered"] is None or len(d["offered"]) != 54:
        raise DataError(f"{path}: the offered list must name 54 types")


def type_maxima(d, t):
    row = d["types"][t]
    return [d["kinds"][k]["max"] for k in d["cats"][row["cat"]]]


def check_effects(d, effects_path):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from effects import read_effects  # noqa: E402
    for e in read_effects(effects_path):
        want = type_maxima(d, e.index)
        if e.name != d["types"][e.index]["name"]:
            raise DataError(f"{effects_path}:{e.line}: type {e.index} is '{d['types'][e.index]['name']}'")
        if e.maxima[:e.shown] != want:
            raise DataError(f"{effects_path}:{e.line}: maxima of type {e.index} differ from its kinds: "
                            f"{' '.join(map(str, want))}")


def write_effects(d, effects_path):
    with open(effects_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    head = [ln for ln in lines if ln.startswith("#")]
    presets = [ln for ln in lines if ln.startswith(("hidden ", "preset "))]
    count = sum(1 for ln in lines if ln.startswith("type "))
    out = head + [f'type {t} "{d["types"][t]["name"]}" ' + " ".join(map(str, type_maxima(d, t)))
                  for t in range(count)] + presets
    with open(effects_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def c_str(s):
    out = ""
    for ch in s:
        c = ord(ch)
        if ch in '"\\' or c < 0x20 or c > 0x7E:
            out += "\\%03o" % c
        else:
            out += ch
    return '"' + out + '"'


BANNER = "// Generated by tools/tablegen/fxtables.py from src/memapi/data/fxvocabulary.txt. Do not edit.\n"


def emit(d):
    h = [BANNER, "#pragma once\n\n#include <cstdint>\n\nnamespace fxdata {\n"]
    c = [BANNER, '#include "FxVocabularyData.h"\n\nnamespace fxdata {\n']
    h.append(f"constexpr int kNumKinds = {NUM_KINDS};\nconstexpr int kNumTypes = {NUM_TYPES};\n"
             f"constexpr int kNumCategories = {NUM_CATEGORIES};\nconstexpr int kNumTempoRows = {NUM_TEMPO_ROWS};\n"
             "constexpr uint16_t kNoKind = 0xFFFF;\nconstexpr uint8_t kNoOffset = 0xFF;\n"
             "constexpr uint16_t kNoLink = 0x00FF;\n\n")
    h.append("struct KindRow {\n    const char* name;\n    const char* unit;\n    uint32_t max;\n    int16_t offset;\n"
             "    uint16_t format; // bits 0-2 kind, 3 table lookup, 4-7 width, 8-11 decimals\n"
             "    int16_t table;\n    const char* maxLabel;\n    const char* minLabel;\n};\n")
    h.append("struct TypeRow {\n    char name[17];\n    uint8_t category;\n    uint8_t count;\n    uint8_t tempoRow;\n"
             "    uint8_t in;\n    uint8_t out;\n    uint8_t allocation;\n};\n")
    h.append("struct Table16 {\n    const int32_t* values;\n    int size;\n};\n")
    h.append("struct TextList {\n    const char* const* entries;\n    int size;\n};\n\n")
    h.append("extern const KindRow kKinds[kNumKinds];\nextern const TypeRow kTypes[kNumTypes];\n"
             "extern const uint16_t kCategoryKinds[kNumCategories][32];\n"
             "extern const uint8_t kDispToAdrOfs[kNumTypes][32];\nextern const uint8_t kAdrOfsToPos[kNumTypes][32];\n"
             "extern const uint8_t kPrmCategory[kNumTypes][32];\n"
             "extern const uint16_t kTempoLinks[kNumTempoRows][32];\n"
             "extern const uint8_t kOffered[54];\nextern const uint8_t kPresetEntry[kNumTypes];\n"
             "// Text list of a formatter index (size 0 when the index has none).\nTextList textList(int index);\n")
    c.append("namespace {\n")
    for idx, entries in sorted(d["lists"].items()):
        c.append(f"const char* const kList{idx}[] = {{" + ", ".join(c_str(e) for e in entries) + "};\n")
    for name, vals in d["values"].items():
        c.append(f"const int32_t kValues_{name}[] = {{" + ", ".join(str(v) for v in vals) + "};\n")
    for name, vals in d["labels"].items():
        c.append(f"const char* const kLabels_{name}[] = {{" + ", ".join(c_str(v) for v in vals) + "};\n")
    c.append("} // namespace\n\n")
    c.append("TextList textList(int index) {\n    switch (index) {\n")
    for idx, entries in sorted(d["lists"].items()):
        c.append(f"    case {idx}:\n        return {{kList{idx}, {len(entries)}}};\n")
    c.append("    default:\n        return {nullptr, 0};\n    }\n}\n\n")
    for name, vals in d["values"].items():
        h.append(f"extern const Table16 kTable_{name};\n")
        c.append(f"const Table16 kTable_{name} = {{kValues_{name}, {len(vals)}}};\n")
    for name, vals in d["labels"].items():
        h.append(f"extern const char* const* const kLabel_{name}; constexpr int kLabelCount_{name} = {len(vals)};\n")
        c.append(f"const char* const* const kLabel_{name} = kLabels_{name};\n")
    c.append("\nconst KindRow kKinds[kNumKinds] = {\n")
    for k in range(NUM_KINDS):
        r = d["kinds"][k]
        fmt = r["fmt"] | (8 if r["table"] >= 0 else 0) | (r["width"] << 4) | (r["dec"] << 8)
        c.append(f"    {{{c_str(r['name'])}, {c_str(r['unit'])}, {r['max']}u, {r['offset']}, 0x{fmt:04X}, {r['table']}, "
                 f"{c_str(r['maxlabel'])}, {c_str(r['minlabel'])}}}, // {k}\n")
    c.append("};\n\nconst TypeRow kTypes[kNumTypes] = {\n")
    for t in range(NUM_TYPES):
        r = d["types"][t]
        c.append(f"    {{{c_str(r['name'].ljust(16))}, {r['cat']}, {r['count']}, {r['tempo']}, 0x{r['io_in']:02X}, "
                 f"0x{r['io_out']:02X}, {r['alloc']}}}, // {t}\n")
    c.append("};\n\nconst uint16_t kCategoryKinds[kNumCategories][32] = {\n")
    for cat in range(NUM_CATEGORIES):
        ks = d["cats"][cat] + [0xFFFF] * (WORDS - len(d["cats"][cat]))
        c.append("    {" + ", ".join(str(k) for k in ks) + "},\n")
    # Display positions show the offsets in address order; the inverse table is derived, never typed.
    disp, back, pcat = [], [], []
    for t in range(NUM_TYPES):
        r = d["types"][t]
        row = [o if o < r["count"] else 0xFF for o in range(WORDS)]
        inv = [0xFF] * WORDS
        for p, o in enumerate(row):
            if o != 0xFF and inv[o] == 0xFF:
                inv[o] = p
        disp.append(row)
        back.append(inv)
        pcat.append([r["cat"] if o != 0xFF else 0xFF for o in row])
    for name, tbl in (("kDispToAdrOfs", disp), ("kAdrOfsToPos", back), ("kPrmCategory", pcat)):
        c.append(f"}};\n\nconst uint8_t {name}[kNumTypes][32] = {{\n")
        for row in tbl:
            c.append("    {" + ", ".join(str(v) for v in row) + "},\n")
    c.append("};\n\nconst uint16_t kTempoLinks[kNumTempoRows][32] = {\n")
    for r in range(NUM_TEMPO_ROWS):
        links = d["tempo"][r]
        row = [(links[o][0] << 8 | links[o][1]) if o in links else 0x00FF for o in range(WORDS)]
        c.append("    {" + ", ".join(f"0x{v:04X}" for v in row) + "},\n")
    c.append("};\n\nconst uint8_t kOffered[54] = {" + ", ".join(map(str, d["offered"])) + "};\n")
    pre = [d["presets"].get(t, 0) for t in range(NUM_TYPES)]
    c.append("const uint8_t kPresetEntry[kNumTypes] = {" + ", ".join(map(str, pre)) + "};\n")
    c.append("\n} // namespace fxdata\n")
    h.append("\n} // namespace fxdata\n")
    return "".join(h), "".join(c)


def write_if_changed(path, content):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--data", required=True)
    ap.add_argument("--effects", required=True, help="the engine's effect maximum table")
    ap.add_argument("--out", help="output directory")
    ap.add_argument("--write-effects", action="store_true")
    a = ap.parse_args()
    try:
        d = read(a.data)
        if a.write_effects:
            write_effects(d, a.effects)
        check_effects(d, a.effects)
        if a.out:
            h, c = emit(d)
            os.makedirs(a.out, exist_ok=True)
            write_if_changed(os.path.join(a.out, "FxVocabularyData.h"), h)
            write_if_changed(os.path.join(a.out, "FxVocabularyData.cpp"), c)
    except DataError as e:
        print(f"fxtables: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
