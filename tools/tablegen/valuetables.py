#!/usr/bin/env python3
"""Generates the memory interface's value tables from src/memapi/data/valuetables.txt.

The level law of the fader table comes from src/engine/data/levels.txt, so both share one source.
Refuses bad data with a file:line message and writes nothing then."""

import argparse
import math
import os
import re
import shlex
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import read_levels  # noqa: E402
from model import DataError as EngineDataError  # noqa: E402

KEYWORDS = {"run", "repeat", "level", "times", "series", "variant", "parse"}
FIELD_RE = re.compile(r"\{([^{}:]+)(?::([^{}]*))?\}")
INF = -32768


class DataError(Exception):
    pass


def tokens_of(text):
    lex = shlex.shlex(text, posix=True)
    lex.whitespace_split = True
    lex.commenters = "#"
    return [t.replace("\\t", "\t") for t in lex]


def source(path):
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            try:
                tokens = tokens_of(raw)
            except ValueError as e:
                raise DataError(f"{path}:{number}: {e}")
            if tokens:
                yield f"{path}:{number}", len(raw) - len(raw.lstrip()), tokens


def options(where, tokens, allowed):
    out = {}
    rest = []
    for t in tokens:
        if "=" in t and t.split("=", 1)[0] in allowed:
            k, v = t.split("=", 1)
            out[k] = v
        else:
            rest.append(t)
    return out, rest


def integer(where, text):
    try:
        return int(text, 0)
    except ValueError:
        raise DataError(f"{where}: '{text}' is not a whole number")


def var_values(where, item):
    if ".." in item:
        lo, _, hi = item.partition("..")
        hi, _, step = hi.partition("/")
        if "." in lo or "." in hi or "." in step:
            a, b = Fraction(lo), Fraction(hi)
            s = Fraction(step) if step else Fraction(1)
            if s <= 0:
                raise DataError(f"{where}: step must be positive")
            count = int((abs(b - a)) / s) + 1
            sign = 1 if b >= a else -1
            return [float(a + sign * s * i) for i in range(count)]
        a, b = integer(where, lo), integer(where, hi)
        s = integer(where, step) if step else 1
        if s <= 0:
            raise DataError(f"{where}: step must be positive")
        return list(range(a, b + 1, s)) if b >= a else list(range(a, b - 1, -s))
    return [v.replace("~", " ") if not re.fullmatch(r"-?\d+", v) else int(v) for v in item.split(",")]


def expand_run(where, fmt, specs):
    names = []
    lists = []
    for item in specs:
        name, _, values = item.partition("=")
        if not name.isidentifier() or not values:
            raise DataError(f"{where}: expected <variable>=<values>, got '{item}'")
        names.append(name)
        lists.append(var_values(where, values))
    out = []

    def walk(depth, env):
        if depth == len(names):
            def field(m):
                try:
                    value = eval(m.group(1), {"__builtins__": {}}, env)
                    return format(value, m.group(2) or "")
                except Exception as e:
                    raise DataError(f"{where}: cannot format '{m.group(0)}': {e}")
            out.append(FIELD_RE.sub(field, fmt))
            return
        for v in lists[depth]:
            env[names[depth]] = v
            walk(depth + 1, env)

    walk(0, {})
    return out


def round_half_down(value, places):
    """value is a Fraction; half-way cases go toward minus infinity."""
    scaled = value * 10 ** places
    return Fraction(math.ceil(scaled - Fraction(1, 2)), 10 ** places)


def level_text(hundredths, style, where):
    db = Fraction(hundredths) / 100
    if style in ("db", "plain"):
        places = 1 if db <= -100 else 2
        unit = "dB" if style == "db" else ""
    elif style == "db2":
        places, unit = 2, "dB"
    else:
        raise DataError(f"{where}: unknown level style '{style}'")
    r = round_half_down(db, places)
    text = f"{float(r):.{places}f}"
    if text.startswith("-") and float(r) == 0:
        text = text[1:]
    return text + unit


def time_text(seconds, style):
    ms = seconds * 1000
    if style == "short":
        if round(ms, 2) < 10:
            return f"{ms:.2f}ms"
        if round(ms, 1) < 100:
            return f"{ms:.1f}ms"
    if round(ms) < 1000:
        return f"{ms:.0f}ms"
    if style == "short" or round(seconds, 2) < 10:
        return f"{seconds:.2f} s"
    return f"{seconds:.1f} s"


def series_values(mantissas, lo, hi):
    out = []
    decade = Fraction(1)
    while decade * 10 <= hi * 10:
        for m in mantissas:
            v = m * decade
            if lo <= v <= hi:
                out.append(v)
        decade *= 10
    return out


def hz_text(v):
    f = float(v)
    if f < 100:
        return f"{f:.1f}Hz"
    if f < 1000:
        return f"{f:.0f}Hz"
    if f < 10000:
        return f"{f / 1000:.2f}kHz"
    return f"{f / 1000:.1f}kHz"


class Data:
    def __init__(self):
        self.names = {}
        self.laws = {}
        self.samples = {}
        self.series = {}
        self.strings = []  # (ids, count, {slot: [strings]}, where)
        self.floats = []  # (ids, count, [values], where)
        self.meters = []  # (id, [values])
        self.errors = []  # (code, text)


def parse_law(where, tokens, lines):
    opts, rest = options(where, tokens[2:], ("count",))
    count = integer(where, opts.get("count", "0"))
    if len(rest) or count < 2:
        raise DataError(f"{where}: expected 'law <symbol> count=<n>'")
    values = [None] * count
    for w, t in lines:
        if t[0] == "point" and len(t) == 3:
            i, v = integer(w, t[1]), Fraction(integer(w, t[2]))
            if not 0 <= i < count:
                raise DataError(f"{w}: index {i} outside the law")
            values[i] = v
        elif t[0] == "segment" and len(t) == 5:
            i0, i1, v0, v1 = (integer(w, x) for x in t[1:])
            if not 0 <= i0 < i1 < count:
                raise DataError(f"{w}: segment {i0}..{i1} outside 0..{count - 1}")
            for i in range(i0, i1 + 1):
                v = Fraction(v0) + Fraction(v1 - v0, i1 - i0) * (i - i0)
                if values[i] is not None and values[i] != v:
                    raise DataError(f"{w}: index {i} is {values[i]} elsewhere, {v} here")
                values[i] = v
        else:
            raise DataError(f"{w}: expected 'segment <i0> <i1> <v0> <v1>' or 'point <i> <v>'")
    if None in values:
        raise DataError(f"{where}: no value for index {values.index(None)}")
    return values


def read(path, levels_path):
    data = Data()
    try:
        for law in read_levels(levels_path):
            data.laws[law.symbol] = [Fraction(v) for v in law.values]
    except EngineDataError as e:
        raise DataError(str(e))
    blocks = []
    for where, indent, tokens in source(path):
        if indent == 0:
            blocks.append((where, tokens, []))
        elif not blocks:
            raise DataError(f"{where}: indented line outside a block")
        else:
            blocks[-1][2].append((where, tokens))
    for where, tokens, lines in blocks:
        kind = tokens[0]
        if kind == "law":
            if len(tokens) < 2 or tokens[1] in data.laws:
                raise DataError(f"{where}: law without a new name")
            data.laws[tokens[1]] = parse_law(where, tokens, lines)
        elif kind == "samples":
            opts, rest = options(where, tokens[2:], ("count", "first", "last"))
            if len(tokens) < 2 or rest or set(opts) != {"count", "first", "last"} or lines:
                raise DataError(f"{where}: expected 'samples <name> count= first= last='")
            n, a, b = (integer(where, opts[k]) for k in ("count", "first", "last"))
            if n < 2 or not 1 <= a < b or b - a < n - 1:
                raise DataError(f"{where}: no rising series of {n} counts from {a} to {b}")
            ratio = (b / a) ** (1.0 / (n - 1))
            counts = [a]
            for i in range(1, n - 1):
                counts.append(max(counts[-1] + 1, round(a * ratio ** i)))
            counts.append(b)
            if counts[-2] >= b:
                raise DataError(f"{where}: series does not rise to its last count")
            data.samples[tokens[1]] = counts
        elif kind == "series":
            if len(tokens) < 3 or lines:
                raise DataError(f"{where}: expected 'series <name> <mantissa> ...'")
            data.series[tokens[1]] = [Fraction(t) for t in tokens[2:]]
        elif kind == "meter":
            values = [integer(where, t) for t in tokens[2:]]
            if not values or values[-1] != -1 or any(not 0 <= v <= 0x7FFF for v in values[:-1]):
                raise DataError(f"{where}: a meter table holds values 0.. and ends in -1")
            data.meters.append((integer(where, tokens[1]), values))
        elif kind == "error":
            if len(tokens) != 3:
                raise DataError(f"{where}: expected 'error <code> \"text\"'")
            code = integer(where, tokens[1])
            if code >= 0x80000000:
                code -= 1 << 32
            data.errors.append((code, tokens[2]))
        elif kind in ("strings", "floats"):
            opts, ids = options(where, tokens[1:], ("count", "name") if kind == "strings" else ("count",))
            if not ids or "count" not in opts:
                raise DataError(f"{where}: expected '{kind} <id> ... count=<n>'")
            ids = [integer(where, i) for i in ids]
            count = integer(where, opts["count"])
            if "name" in opts:
                name = opts["name"]
                if not re.fullmatch(r"k[A-Z][A-Za-z0-9]*", name) or len(ids) != 1 or name in data.names:
                    raise DataError(f"{where}: a name is k<Word>, given once, to a table of one id")
                data.names[name] = ids[0]
            if kind == "strings":
                data.strings.append((ids, count, lines, where))
            else:
                data.floats.append((ids, count, lines, where))
        else:
            raise DataError(f"{where}: unknown block '{kind}'")
    string_tables = {}
    for ids, count, lines, where in data.strings:
        variants = expand_strings(data, lines, where)
        for slot, values in variants.items():
            if len(values) != count:
                raise DataError(f"{where}: variant {slot} has {len(values)} strings, count={count}")
        if 0 not in variants:
            raise DataError(f"{where}: slot 0 must be filled")
        for i in ids:
            if i in string_tables:
                raise DataError(f"{where}: id {i} given twice")
            string_tables[i] = variants
    float_tables = {}
    for ids, count, lines, where in data.floats:
        values = expand_floats(data, string_tables, lines, where)
        if len(values) != count:
            raise DataError(f"{where}: {len(values)} values, count={count}")
        for i in ids:
            if i in float_tables:
                raise DataError(f"{where}: float id {i} given twice")
            float_tables[i] = values
    return data, string_tables, float_tables


def law_of(data, where, name):
    if name not in data.laws:
        raise DataError(f"{where}: no law '{name}'")
    return data.laws[name]


def expand_strings(data, lines, where):
    variants = {}
    current = None
    for w, t in lines:
        if t[0] == "variant":
            slots = [integer(w, s) for s in t[1:]]
            if not slots or len(set(slots)) != len(slots) or any(not 0 <= s <= 3 or s in variants for s in slots):
                raise DataError(f"{w}: variant slots are 0 to 3, each once")
            current = []
            for s in slots:
                variants[s] = current
            continue
        if current is None:
            current = []
            variants[0] = current
        if t[0] == "run":
            if len(t) < 3:
                raise DataError(f"{w}: expected 'run \"<format>\" <var>=<values> ...'")
            current.extend(expand_run(w, t[1], t[2:]))
        elif t[0] == "repeat":
            if len(t) != 3:
                raise DataError(f"{w}: expected 'repeat <k> \"text\"'")
            current.extend([t[2]] * integer(w, t[1]))
        elif t[0] == "level":
            if len(t) != 4:
                raise DataError(f"{w}: expected 'level <law> <from> <style>'")
            law = law_of(data, w, t[1])
            current.extend(level_text(v, t[3], w) for v in law[integer(w, t[2]):])
        elif t[0] == "times":
            if len(t) != 4 or t[1] not in data.samples or t[3] not in ("short", "long"):
                raise DataError(f"{w}: expected 'times <samples> <rate> short|long'")
            rate = integer(w, t[2])
            current.extend(time_text(c / rate, t[3]) for c in data.samples[t[1]])
        elif t[0] == "series":
            if len(t) != 5 or t[1] not in data.series or t[4] != "hz":
                raise DataError(f"{w}: expected 'series <name> <from> <to> hz'")
            current.extend(hz_text(v) for v in series_values(data.series[t[1]], Fraction(t[2]), Fraction(t[3])))
        elif t[0] in KEYWORDS:
            raise DataError(f"{w}: '{t[0]}' does not belong in a string table")
        else:
            current.extend(t)
    return variants


def expand_floats(data, string_tables, lines, where):
    values = []
    for w, t in lines:
        if t[0] == "level":
            if len(t) != 3:
                raise DataError(f"{w}: expected 'level <law> <from>'")
            values.extend(float(v / 100) for v in law_of(data, w, t[1])[integer(w, t[2]):])
        elif t[0] == "parse":
            if len(t) != 4 or integer(w, t[1]) not in string_tables:
                raise DataError(f"{w}: expected 'parse <strings id> <from> <to>'")
            texts = string_tables[integer(w, t[1])][0][integer(w, t[2]):integer(w, t[3])]
            for text in texts:
                m = re.match(r"[+-]?\d+(\.\d+)?", text)
                if not m:
                    raise DataError(f"{w}: '{text}' starts with no number")
                values.append(float(m.group(0)))
        elif t[0] == "series":
            if len(t) != 4 or t[1] not in data.series:
                raise DataError(f"{w}: expected 'series <name> <from> <to>'")
            values.extend(float(v) for v in series_values(data.series[t[1]], Fraction(t[2]), Fraction(t[3])))
        elif t[0] in KEYWORDS:
            raise DataError(f"{w}: '{t[0]}' does not belong in a float table")
        else:
            try:
                values.extend(float(x) for x in t)
            except ValueError:
                raise DataError(f"{w}: not a number in '{' '.join(t)}'")
    return values


def c_string(text):
    out = []
    for ch in text:
        if ch == "\t":
            out.append("\\t")
        elif ch in '\\"':
            out.append("\\" + ch)
        elif 32 <= ord(ch) < 127:
            out.append(ch)
        else:
            raise DataError(f"character {ord(ch):#x} is not plain text")
    return '"' + "".join(out) + '"'


def c_float(v):
    text = repr(float(v))
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def emit(data, strings, floats, out_path):
    lines = ["// Generated by tools/tablegen/valuetables.py from src/memapi/data/valuetables.txt. Do not edit.",
             '#include "ValueTables.h"', "", "namespace {", ""]
    arrays = {}
    rows = []
    for table_id in sorted(strings):
        slots = []
        for slot in range(4):
            values = strings[table_id].get(slot)
            if values is None:
                slots.append("nullptr")
                continue
            key = id(values)
            if key not in arrays:
                name = f"kStrings{len(arrays)}"
                arrays[key] = name
                body = ",\n    ".join(c_string(v) for v in values)
                lines.append(f"const char* const {name}Text[] = {{\n    {body},\n    nullptr}};")
                lines.append(f"const TValueTable {name}{{{name}Text, {len(values)}}};")
            slots.append("&" + arrays[key])
        rows.append(f"    {{{table_id}, {{{', '.join(slots)}}}}},")
    float_arrays = {}
    float_rows = []
    for table_id in sorted(floats):
        values = floats[table_id]
        key = id(values)
        if key not in float_arrays:
            name = f"kFloats{len(float_arrays)}"
            float_arrays[key] = name
            body = ", ".join(c_float(v) for v in values)
            lines.append(f"const float {name}Values[] = {{{body}}};")
            lines.append(f"const TFloatTable {name}{{{name}Values, {len(values)}}};")
        float_rows.append(f"    {{{table_id}, &{float_arrays[key]}}},")
    meter_rows = []
    for n, (table_id, values) in enumerate(sorted(data.meters)):
        body = ", ".join("0xFFFF" if v == -1 else str(v) for v in values)
        lines.append(f"const quint16 kMeter{n}[] = {{{body}}};")
        meter_rows.append(f"    {{{table_id}, kMeter{n}, {len(values)}}},")
    lines += ["", "} // namespace", "",
              "const ValueTables::StringRow ValueTables::kStringRows[] = {"] + rows + ["};",
              f"const int ValueTables::kStringRowCount = {len(rows)};", "",
              "const ValueTables::FloatRow ValueTables::kFloatRows[] = {"] + float_rows + ["};",
              f"const int ValueTables::kFloatRowCount = {len(float_rows)};", "",
              "const ValueTables::MeterRow ValueTables::kMeterRows[] = {"] + meter_rows + ["};",
              f"const int ValueTables::kMeterRowCount = {len(meter_rows)};", "",
              "const ValueTables::ErrorRow ValueTables::kErrorRows[] = {"]
    for code, text in data.errors:
        lines.append(f"    {{{code if code != -2**31 else '-2147483647 - 1'}, {c_string(text)}}},")
    lines += ["};", f"const int ValueTables::kErrorRowCount = {len(data.errors)};", ""]
    tmp = out_path + ".tmp"
    os.makedirs(os.path.dirname(out_path) or ".", exist_ok=True)
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(tmp, out_path)


def emit_ids(data, out_path):
    lines = ["// Generated by tools/tablegen/valuetables.py from src/memapi/data/valuetables.txt. Do not edit.",
             "// The display tables that code names: the ids of their string tables.",
             "#pragma once", "", "namespace NS_DisplayTables {", ""]
    for name, table_id in sorted(data.names.items(), key=lambda item: item[1]):
        lines.append(f"constexpr int {name} = {table_id};")
    lines += ["", "} // namespace NS_DisplayTables", ""]
    tmp = out_path + ".tmp"
    os.makedirs(os.path.dirname(out_path) or ".", exist_ok=True)
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(tmp, out_path)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--data", required=True)
    ap.add_argument("--levels", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--ids-out", help="a header naming the tables given a name")
    args = ap.parse_args()
    try:
        data, strings, floats = read(args.data, args.levels)
        emit(data, strings, floats, args.out)
        if args.ids_out:
            emit_ids(data, args.ids_out)
    except DataError as e:
        for path in (args.out, args.ids_out):
            if path and os.path.exists(path):
                os.remove(path)
        print(f"error: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
