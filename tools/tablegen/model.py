"""Reads and checks the readable table sources under src/engine/data.

Every refusal is a DataError carrying the file and line it concerns, so the
generator can report `file:line: message` and write nothing.
"""

import os
import re


class DataError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")
        self.path = path
        self.line = line
        self.message = message


KINDS = {
    "bit": 0x00,
    "u8": 0x01,
    "u16": 0x02,
    "u32": 0x04,
    "s8": 0x81,
    "s16": 0x82,
    "s32": 0x84,
}

TAGS = {"scene": 0x00, "setup": 0x40, "backup": 0x50, "meter": 0xF8}

FILLS = {"none": 0, "min": 1, "max": 2, "default": 3}

# Highest index of each procedure table (index 0 of every table is the empty procedure).
PROC_LIMITS = {
    "exception": 58,
    "minmax": 25,
    "defaultproc": 19,
    "get": 14,
    "related": 132,
}
BLOCK_PROC_LIMITS = {
    "filter": 6,
    "factory": 23,
    "poststore": 2,
    "prestore": 8,
    "postrecall": 25,
    "prerecall": 8,
}
PAIR_KIND_LIMIT = {"paircopy": 12, "pairreset": 24}
PLANE_MASK_LIMIT = 0x7FF

NAME_RE = re.compile(r"^k[A-Za-z0-9_]+$")
TABLE_NAME_RE = re.compile(r"^[A-Z][A-Za-z0-9]*VerTable$")
FUNC_NAME_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def parse_int(path, line, text, what):
    try:
        return int(text, 0)
    except ValueError:
        raise DataError(path, line, f"{what} '{text}' is not a number")


def kind_range(kind):
    """The values a column of this kind can hold, as Python integers."""
    if kind == 0x00:
        return 0, 1
    size = kind & 0x7F
    bits = 8 * size
    if kind & 0x80:
        return -(1 << (bits - 1)), (1 << (bits - 1)) - 1
    return 0, (1 << bits) - 1


def source_lines(path):
    """Yields (line number, tokens) for every line that carries data."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].rstrip()
            if not text.strip():
                continue
            indent = len(text) - len(text.lstrip())
            yield number, indent, text.split()


def split_options(path, line, tokens, allowed_keys, allowed_flags=()):
    options = {}
    flags = set()
    for token in tokens:
        if "=" in token:
            key, value = token.split("=", 1)
            if key not in allowed_keys:
                raise DataError(path, line, f"unknown option '{key}'")
            if key in options:
                raise DataError(path, line, f"option '{key}' given twice")
            options[key] = value
        elif token in allowed_flags:
            flags.add(token)
        else:
            raise DataError(path, line, f"unexpected '{token}'")
    return options, flags


class Param:
    def __init__(self):
        self.index = 0
        self.name = None
        self.kind = 0
        self.min = 0
        self.max = 0
        self.default = 0
        self.exception = 0
        self.minmax = 0
        self.defaultproc = 0
        self.get = 0
        self.paircopy = 0
        self.pairreset = 0
        self.fill = 0
        self.group = 0
        self.line = 0

    def desc_row(self):
        return (
            self.min,
            self.max,
            self.default,
            self.kind,
            self.exception,
            self.minmax,
            self.defaultproc,
            self.get,
            self.paircopy,
            self.pairreset,
            self.fill,
        )


class Element:
    def __init__(self):
        self.index = 0
        self.name = None
        self.tag = 0
        self.channels = 0
        self.planes = 0
        self.related = 0
        self.provisional = False
        self.params = []
        self.line = 0
        self.path = ""

    @property
    def groups(self):
        return max((p.group for p in self.params), default=0) + 1

    def param_index(self, name):
        for p in self.params:
            if p.name == name:
                return p.index
        return None


ELEMENT_KEYS = ("channels", "params", "planes", "related", "fill")
PARAM_KEYS = ("group", "fill", "exception", "minmax", "defaultproc", "get", "paircopy", "pairreset")


def read_elements(path):
    elements = []
    current = None
    element_fill = 0
    for line, indent, tokens in source_lines(path):
        if indent == 0:
            if tokens[0] != "element" or len(tokens) < 4:
                raise DataError(path, line, "expected 'element <index> <name> <tag> ...'")
            e = Element()
            e.path = path
            e.line = line
            e.index = parse_int(path, line, tokens[1], "element index")
            if e.index != len(elements):
                raise DataError(path, line, f"element index {e.index} out of order, expected {len(elements)}")
            name = tokens[2]
            if name != "-":
                if not NAME_RE.match(name):
                    raise DataError(path, line, f"bad element name '{name}'")
                e.name = name
            if tokens[3] not in TAGS:
                raise DataError(path, line, f"unknown storage tag '{tokens[3]}'")
            e.tag = TAGS[tokens[3]]
            options, flags = split_options(path, line, tokens[4:], ELEMENT_KEYS, ("provisional",))
            if "channels" not in options:
                raise DataError(path, line, "element without channels=")
            e.channels = parse_int(path, line, options["channels"], "channel count")
            if not 1 <= e.channels <= 0xFFFF:
                raise DataError(path, line, f"channel count {e.channels} out of range")
            e.planes = parse_int(path, line, options.get("planes", "0"), "plane mask")
            if not 0 <= e.planes <= PLANE_MASK_LIMIT:
                raise DataError(path, line, f"plane mask {e.planes:#x} names planes beyond 10")
            if e.tag == TAGS["meter"] and e.planes:
                raise DataError(path, line, "an element without storage has no planes")
            e.related = parse_int(path, line, options.get("related", "0"), "related procedure")
            if not 0 <= e.related <= PROC_LIMITS["related"]:
                raise DataError(
                    path, line, f"related procedure {e.related} beyond its table (1..{PROC_LIMITS['related']})"
                )
            fill_name = options.get("fill", "none")
            if fill_name not in FILLS:
                raise DataError(path, line, f"unknown fill '{fill_name}'")
            element_fill = FILLS[fill_name]
            e.provisional = "provisional" in flags
            if "params" not in options:
                raise DataError(path, line, "element without params=")
            e.declared_params = parse_int(path, line, options["params"], "parameter count")
            elements.append(e)
            current = e
            continue
        if current is None:
            raise DataError(path, line, "parameter outside an element")
        current.params.append(read_param(path, line, tokens, current, element_fill))
    for e in elements:
        if not e.params:
            raise DataError(path, e.line, f"element {e.index} has no parameters")
        if len(e.params) != e.declared_params:
            raise DataError(path, e.line, f"element {e.index} declares {e.declared_params} parameters but "
                            f"lists {len(e.params)}")
    return elements


def read_param(path, line, tokens, element, element_fill):
    if len(tokens) < 6:
        raise DataError(path, line, "expected '<index> <name> <kind> <min> <max> <default> ...'")
    p = Param()
    p.line = line
    p.index = parse_int(path, line, tokens[0], "parameter index")
    if p.index != len(element.params):
        raise DataError(path, line, f"parameter index {p.index} out of order, expected {len(element.params)}")
    if tokens[1] != "-":
        if not NAME_RE.match(tokens[1]):
            raise DataError(path, line, f"bad parameter name '{tokens[1]}'")
        if tokens[1] == "kCount":
            raise DataError(path, line, "'kCount' is reserved for the parameter count")
        p.name = tokens[1]
    if tokens[2] not in KINDS:
        raise DataError(path, line, f"unknown kind '{tokens[2]}'")
    p.kind = KINDS[tokens[2]]
    p.min = parse_int(path, line, tokens[3], "minimum")
    p.max = parse_int(path, line, tokens[4], "maximum")
    p.default = parse_int(path, line, tokens[5], "default")
    options, _ = split_options(path, line, tokens[6:], PARAM_KEYS)
    lo, hi = kind_range(p.kind)
    if p.kind == KINDS["u32"]:
        # Unsigned 32-bit values are written as such; signed spellings are accepted as their bit pattern.
        lo = -(1 << 31)
    for what, value in (("minimum", p.min), ("maximum", p.max), ("default", p.default)):
        if not lo <= value <= hi:
            raise DataError(path, line, f"{what} {value} does not fit kind {tokens[2]}")
    if p.kind == KINDS["u32"]:
        umin, umax, udef = (v & 0xFFFFFFFF for v in (p.min, p.max, p.default))
    else:
        umin, umax, udef = p.min, p.max, p.default
    if umin > umax:
        raise DataError(path, line, f"minimum {p.min} above maximum {p.max}")
    if not umin <= udef <= umax:
        raise DataError(path, line, f"default {p.default} outside {p.min}..{p.max}")
    for key in ("exception", "minmax", "defaultproc", "get"):
        value = parse_int(path, line, options.get(key, "0"), key)
        if not 0 <= value <= PROC_LIMITS[key]:
            raise DataError(path, line, f"{key} procedure {value} beyond its table (1..{PROC_LIMITS[key]})")
        setattr(p, key, value)
    for key in ("paircopy", "pairreset"):
        value = parse_int(path, line, options.get(key, "0"), key)
        if not 0 <= value <= PAIR_KIND_LIMIT[key]:
            raise DataError(path, line, f"{key} kind {value} beyond 0..{PAIR_KIND_LIMIT[key]}")
        setattr(p, key, value)
    fill_name = options.get("fill")
    if fill_name is None:
        p.fill = element_fill
    elif fill_name in FILLS:
        p.fill = FILLS[fill_name]
    else:
        raise DataError(path, line, f"unknown fill '{fill_name}'")
    p.group = parse_int(path, line, options.get("group", "0"), "group")
    if not 0 <= p.group <= 0xFFFF:
        raise DataError(path, line, f"group {p.group} out of range")
    return p


def check_elements(elements, path):
    if not elements:
        raise DataError(path, 1, "no elements")
    seen = {}
    for e in elements:
        if e.name is not None:
            if e.name in seen:
                raise DataError(e.path, e.line, f"duplicate element name '{e.name}' (also element {seen[e.name]})")
            seen[e.name] = e.index
        if e.name is None and len(e.params) != 1:
            raise DataError(e.path, e.line, f"missing name of element {e.index} (only a placeholder row with one "
                            f"nameless parameter may go without)")
        names = {}
        for p in e.params:
            if e.name is None and p.name is not None:
                raise DataError(e.path, p.line, "a nameless element has nameless parameters")
            if e.name is not None and p.name is None:
                raise DataError(e.path, p.line, f"missing parameter name in element '{e.name}'")
            if p.name is not None:
                if p.name in names:
                    raise DataError(e.path, p.line, f"duplicate parameter name '{p.name}' in element '{e.name}'")
                names[p.name] = p.index
        if e.tag == TAGS["meter"]:
            for p in e.params:
                if p.fill:
                    raise DataError(e.path, p.line, "an element without storage has nothing to fill")
        groups = sorted({p.group for p in e.params})
        if groups != list(range(len(groups))):
            raise DataError(e.path, e.line, f"plane-0 groups of '{e.name}' are not numbered 0..{len(groups) - 1}")


# ---------------------------------------------------------------------------------------------------------
# Layouts

MODE_ALL, MODE_PART, MODE_HEADER, MODE_SPLIT = 1, 2, 3, 4
FLAG_MARKED, FLAG_DELIVER, FLAG_CURRENT = 0x0400, 0x4000, 0x8000

HEADER_ROWS = (
    ("kBackupLibraryTitle", 0, 3, FLAG_DELIVER | FLAG_CURRENT),
    ("kBackupLibraryVersion", 0, 0, FLAG_CURRENT),
    ("kBackupLibraryAttribute", 0, 0, FLAG_CURRENT),
    ("kBackupLibraryExtra", 0, 2, FLAG_DELIVER | FLAG_CURRENT),
)
CHECKSUM_ROW = ("kBackupLibraryCheckSum", 0, 0, 0)


class Row:
    def __init__(self, element, first, last, channels, mode, flags, line):
        self.element = element
        self.first = first
        self.last = last
        self.channels = channels
        self.mode = mode
        self.flags = flags
        self.line = line

    def words(self):
        return (self.channels, self.element, self.last, self.first,
                (self.mode << 11) | self.flags, 0)

    def key(self):
        return (self.element, self.first, self.last)


class Version:
    def __init__(self, number, line):
        self.number = number
        self.line = line
        self.rows = []
        self.converter = None
        self.kinds = []  # (element, param, kind) widths that differ from the descriptor rows


class VerTable:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.versions = {}
        # What every converter of the table writes other than by carrying a value over:
        # (element, param, [(channel, value)], line) for fill and force, (element, param, from, to) for spread.
        self.fills = []
        self.forces = []
        self.spreads = []

    @property
    def current(self):
        return max(self.versions)


ROW_FLAGS = ("part", "split", "header", "nodeliver", "notcurrent", "mark")


def parse_param_range(path, line, element, text):
    if "-" in text:
        a, b = text.split("-", 1)
    else:
        a = b = text
    first = resolve_param(path, line, element, a)
    last = resolve_param(path, line, element, b)
    if first > last:
        raise DataError(path, line, f"parameter range {text} runs backwards")
    return first, last


def resolve_param(path, line, element, text):
    if re.match(r"^\d+$", text):
        index = int(text)
    else:
        index = element.param_index(text)
        if index is None:
            raise DataError(path, line, f"'{element.name}' has no parameter '{text}'")
    if index >= len(element.params):
        raise DataError(path, line, f"'{element.name}' has no parameter {index} (it has {len(element.params)})")
    return index


def find_element(path, line, by_name, name):
    if name not in by_name:
        raise DataError(path, line, f"unknown element '{name}'")
    return by_name[name]


def read_layouts(path, elements):
    by_name = {e.name: e for e in elements if e.name}
    tables = {}
    order = []
    table = None
    version = None
    for line, indent, tokens in source_lines(path):
        word = tokens[0]
        if indent == 0 and word == "vertable":
            if len(tokens) != 2 or not TABLE_NAME_RE.match(tokens[1]):
                raise DataError(path, line, "expected 'vertable <Name>VerTable'")
            if tokens[1] in tables:
                raise DataError(path, line, f"duplicate version table '{tokens[1]}'")
            table = VerTable(tokens[1], line)
            tables[table.name] = table
            order.append(table.name)
            version = None
            continue
        if indent == 0 and word == "version":
            if table is None:
                raise DataError(path, line, "version outside a vertable")
            if len(tokens) < 2:
                raise DataError(path, line, "expected 'version <n> ...'")
            number = parse_int(path, line, tokens[1], "version")
            if number in table.versions:
                raise DataError(path, line, f"version {number} of {table.name} given twice")
            if not 0 <= number <= 0xFFFF:
                raise DataError(path, line, f"version {number} out of range")
            options, _ = split_options(path, line, tokens[2:], ("converter", "from"))
            version = Version(number, line)
            if "converter" in options:
                if not FUNC_NAME_RE.match(options["converter"]):
                    raise DataError(path, line, f"bad converter name '{options['converter']}'")
                version.converter = options["converter"]
            if "from" in options:
                base = parse_int(path, line, options["from"], "base version")
                if base not in table.versions:
                    raise DataError(path, line, f"version {base} of {table.name} is not defined above")
                version.rows = [Row(r.element, r.first, r.last, r.channels, r.mode, r.flags, line)
                                for r in table.versions[base].rows]
                version.kinds = list(table.versions[base].kinds)
            table.versions[number] = version
            continue
        if indent == 0 and word in ("fill", "force", "spread"):
            if table is None or version is not None:
                raise DataError(path, line, f"'{word}' belongs to a vertable, before its versions")
            read_conversion_value(path, line, tokens, table, by_name)
            continue
        if version is None:
            raise DataError(path, line, "layout row outside a version")
        if word in ("drop", "params", "channels", "flags", "kind"):
            edit_rows(path, line, tokens, version, by_name)
            continue
        version.rows.append(read_row(path, line, tokens, by_name))
    for name in order:
        t = tables[name]
        if not t.versions:
            raise DataError(path, t.line, f"{name} has no versions")
        expected = list(range(t.current + 1))
        if sorted(t.versions) != expected:
            raise DataError(path, t.line, f"{name} must list every version 0..{t.current}")
        for number, v in t.versions.items():
            if number == t.current and v.converter:
                raise DataError(path, v.line, "the current version has no converter")
            if number != t.current and not v.converter:
                raise DataError(path, v.line, f"version {number} of {name} needs a converter name")
    return tables, order


def read_conversion_value(path, line, tokens, table, by_name):
    """fill|force <element> <parameter> <first>[-<last>] <value>[,<value>...]; spread <element> <parameter> <from> <to>"""
    word = tokens[0]
    if len(tokens) != 5:
        raise DataError(path, line, f"expected '{word} <element> <parameter> ...' with two more fields")
    element = find_element(path, line, by_name, tokens[1])
    param = resolve_param(path, line, element, tokens[2])
    if word == "spread":
        bits = [parse_int(path, line, t, "bit") for t in tokens[3:5]]
        if not all(0 <= b < 32 for b in bits):
            raise DataError(path, line, "bits are 0 to 31")
        table.spreads.append((element.index, param, bits[0], bits[1]))
        return
    first, _, last = tokens[3].partition("-")
    first = parse_int(path, line, first, "channel")
    last = parse_int(path, line, last, "channel") if last else first
    if not 0 <= first <= last < element.channels:
        raise DataError(path, line, f"channels {tokens[3]} beyond '{element.name}''s {element.channels}")
    values = [parse_int(path, line, v, "value") for v in tokens[4].split(",")]
    if len(values) == 1:
        values = values * (last - first + 1)
    if len(values) != last - first + 1:
        raise DataError(path, line, f"{len(values)} values for {last - first + 1} channels")
    entry = (element.index, param, list(zip(range(first, last + 1), values)), line)
    (table.fills if word == "fill" else table.forces).append(entry)


def read_row(path, line, tokens, by_name):
    if len(tokens) < 2:
        raise DataError(path, line, "expected '<element> <first>[-<last>] [options]'")
    element = find_element(path, line, by_name, tokens[0])
    first, last = parse_param_range(path, line, element, tokens[1])
    options, flags = split_options(path, line, tokens[2:], ("channels",), ROW_FLAGS)
    modes = [f for f in ("part", "split", "header") if f in flags]
    if len(modes) > 1:
        raise DataError(path, line, "a row has one channel mode")
    mode = {"part": MODE_PART, "split": MODE_SPLIT, "header": MODE_HEADER}.get(modes[0] if modes else None,
                                                                            MODE_ALL)
    if mode in (MODE_PART, MODE_HEADER):
        channels = 1
    else:
        channels = element.channels
    if "channels" in options:
        channels = parse_int(path, line, options["channels"], "channel count")
    if not 1 <= channels <= element.channels:
        raise DataError(path, line, f"{channels} channels, but '{element.name}' has {element.channels}")
    row_flags = 0
    if "nodeliver" not in flags:
        row_flags |= FLAG_DELIVER
    if "notcurrent" not in flags:
        row_flags |= FLAG_CURRENT
    if "mark" in flags:
        row_flags |= FLAG_MARKED
    return Row(element.index, first, last, channels, mode, row_flags, line)


def edit_rows(path, line, tokens, version, by_name):
    """Differences of an older layout from the version it is based on."""
    word = tokens[0]
    if word == "kind":
        if len(tokens) != 4 or tokens[3] not in KINDS:
            raise DataError(path, line, "expected 'kind <element> <parameter> <kind>'")
        element = find_element(path, line, by_name, tokens[1])
        param = resolve_param(path, line, element, tokens[2])
        version.kinds.append((element.index, param, KINDS[tokens[3]]))
        return
    if len(tokens) < 3:
        raise DataError(path, line, f"expected '{word} <element> <first>[-<last>] ...'")
    element = find_element(path, line, by_name, tokens[1])
    first, last = parse_param_range(path, line, element, tokens[2])
    matches = [r for r in version.rows if r.key() == (element.index, first, last)]
    if not matches:
        raise DataError(path, line, f"no row '{tokens[1]} {tokens[2]}' to change")
    row = matches[0]
    if word == "drop":
        if len(tokens) != 3:
            raise DataError(path, line, "expected 'drop <element> <first>[-<last>]'")
        version.rows.remove(row)
    elif word == "params":
        if len(tokens) != 4:
            raise DataError(path, line, "expected 'params <element> <range> <new range>'")
        row.first, row.last = parse_param_range(path, line, element, tokens[3])
    elif word == "channels":
        if len(tokens) != 4:
            raise DataError(path, line, "expected 'channels <element> <range> <count>'")
        count = parse_int(path, line, tokens[3], "channel count")
        if not 1 <= count <= element.channels:
            raise DataError(path, line, f"{count} channels, but '{element.name}' has {element.channels}")
        row.channels = count
    elif word == "flags":
        if len(tokens) != 4:
            raise DataError(path, line, "expected 'flags <element> <range> <flags>'")
        value = parse_int(path, line, tokens[3], "flags")
        mode = (value >> 11) & 7
        if value & 0x03FF or mode not in (MODE_ALL, MODE_PART, MODE_HEADER, MODE_SPLIT):
            raise DataError(path, line, f"flags {value:#x} are not a row's flags")
        row.mode = mode
        row.flags = value & ~0x3800
    row.line = line


def complete_layouts(tables, elements, path):
    """Adds the header and checksum rows and checks every row against the descriptor rows."""
    by_name = {e.name: e for e in elements if e.name}
    for t in tables.values():
        for v in t.versions.values():
            head = [Row(by_name[n].index, a, b, 1, MODE_HEADER, f, v.line) for n, a, b, f in HEADER_ROWS]
            n, a, b, f = CHECKSUM_ROW
            tail = [Row(by_name[n].index, a, b, 1, MODE_HEADER, f, v.line)]
            v.rows = head + v.rows + tail
            kinds = {(e, p): k for e, p, k in v.kinds}
            for r in v.rows:
                element = elements[r.element]
                if r.last >= len(element.params):
                    raise DataError(path, r.line, f"'{element.name}' has no parameter {r.last}")
                if r.mode == MODE_SPLIT:
                    for p in element.params[r.first:r.last + 1]:
                        if kinds.get((element.index, p.index), p.kind) == KINDS["bit"]:
                            raise DataError(path, r.line, f"split rows carry no bit parameters, but "
                                            f"'{element.name}/{p.name}' is a bit")
                if element.tag == TAGS["meter"]:
                    raise DataError(path, r.line, f"'{element.name}' has no storage to lay out")


# ---------------------------------------------------------------------------------------------------------
# Stored blocks and libraries

ROW_KEYS = ("filter", "factory", "poststore", "prestore", "postrecall", "prerecall", "parts")


class BlockRow:
    def __init__(self, table, line):
        self.table = table
        self.line = line
        self.filter = 0
        self.factory = 0
        self.poststore = 0
        self.prestore = 0
        self.postrecall = 0
        self.prerecall = 0
        self.parts = 1
        self.flags = 0
        self.extra = 0
        self.header = 0


def read_block_options(path, line, row, options):
    for key in BLOCK_PROC_LIMITS:
        if key in options:
            value = parse_int(path, line, options[key], key)
            if not 0 <= value <= BLOCK_PROC_LIMITS[key]:
                raise DataError(path, line, f"{key} index {value} beyond its table (1..{BLOCK_PROC_LIMITS[key]})")
            setattr(row, key, value)
    if "parts" in options:
        row.parts = parse_int(path, line, options["parts"], "part count")
        if not 1 <= row.parts <= 255:
            raise DataError(path, line, f"part count {row.parts} out of range")


def read_blocks(path):
    blocks = []
    for line, _, tokens in source_lines(path):
        if tokens[0] != "block" or len(tokens) < 3:
            raise DataError(path, line, "expected 'block <index> <Name>VerTable ...'")
        index = parse_int(path, line, tokens[1], "block index")
        if index != len(blocks):
            raise DataError(path, line, f"block index {index} out of order, expected {len(blocks)}")
        if not TABLE_NAME_RE.match(tokens[2]):
            raise DataError(path, line, f"bad version table name '{tokens[2]}'")
        options, _ = split_options(path, line, tokens[3:], ROW_KEYS)
        row = BlockRow(tokens[2], line)
        read_block_options(path, line, row, options)
        blocks.append(row)
    return blocks


class Library:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.max = 0
        self.min = 0
        self.readonly = 0
        self.variants = []


def read_libraries(path):
    libraries = []
    current = None
    for line, indent, tokens in source_lines(path):
        if indent == 0:
            if tokens[0] != "library" or len(tokens) < 3:
                raise DataError(path, line, "expected 'library <index> <name> ...'")
            index = parse_int(path, line, tokens[1], "library index")
            if index != len(libraries):
                raise DataError(path, line, f"library index {index} out of order, expected {len(libraries)}")
            if not NAME_RE.match(tokens[2]):
                raise DataError(path, line, f"bad library name '{tokens[2]}'")
            options, _ = split_options(path, line, tokens[3:], ("max", "min", "readonly", "flags", "extra"))
            lib = Library(tokens[2], line)
            for key in ("max", "min", "readonly"):
                value = parse_int(path, line, options.get(key, "0"), key)
                if not 0 <= value <= 0xFFFF:
                    raise DataError(path, line, f"{key} {value} out of range")
                setattr(lib, key, value)
            if lib.min > lib.max or lib.readonly > lib.max:
                raise DataError(path, line, "entry numbers must satisfy min <= max and readonly <= max")
            lib.flags = parse_int(path, line, options.get("flags", "0"), "flags")
            if not 0 <= lib.flags <= 0xFF:
                raise DataError(path, line, f"flags {lib.flags:#x} out of range")
            lib.extra = parse_int(path, line, options.get("extra", "0"), "extra size")
            libraries.append(lib)
            current = lib
            continue
        if current is None or tokens[0] != "variant" or len(tokens) < 2:
            raise DataError(path, line, "expected 'variant <Name>VerTable ...' inside a library")
        if not TABLE_NAME_RE.match(tokens[1]):
            raise DataError(path, line, f"bad version table name '{tokens[1]}'")
        options, _ = split_options(path, line, tokens[2:], ROW_KEYS)
        row = BlockRow(tokens[1], line)
        read_block_options(path, line, row, options)
        row.flags = current.flags
        row.extra = current.extra
        current.variants.append(row)
    for lib in libraries:
        if not lib.variants:
            raise DataError(path, lib.line, f"library '{lib.name}' has no variants")
    return libraries


class Tables:
    """Everything the generator emits, checked."""

    def __init__(self, data_dir):
        self.data_dir = data_dir
        p = lambda name: os.path.join(data_dir, name)
        self.elements = read_elements(p("elements.txt"))
        check_elements(self.elements, p("elements.txt"))
        self.tables, self.table_order = read_layouts(p("layouts.txt"), self.elements)
        complete_layouts(self.tables, self.elements, p("layouts.txt"))
        self.libraries = read_libraries(p("libraries.txt"))
        self.blocks = read_blocks(p("blocks.txt"))
        self.assign_version_tables(p("libraries.txt"), p("blocks.txt"), p("layouts.txt"))

    def assign_version_tables(self, lib_path, block_path, layout_path):
        """Library variants take the first VerTable indexes in order, the stored blocks the rest."""
        self.vertable_index = {}
        users = [(lib_path, v) for lib in self.libraries for v in lib.variants]
        users += [(block_path, b) for b in self.blocks]
        for index, (path, row) in enumerate(users):
            if row.table not in self.tables:
                raise DataError(path, row.line, f"no layout for version table '{row.table}'")
            if row.table in self.vertable_index:
                raise DataError(path, row.line, f"version table '{row.table}' is used twice")
            self.vertable_index[row.table] = index
        for name in self.table_order:
            if name not in self.vertable_index:
                raise DataError(layout_path, self.tables[name].line, f"version table '{name}' is used by nothing")
        for lib_index, lib in enumerate(self.libraries):
            for v in lib.variants:
                v.header = lib_index
        first_block_header = len(self.libraries)
        for block_index, b in enumerate(self.blocks):
            b.header = first_block_header + block_index
        header_element = next(e for e in self.elements if e.name == "kBackupLibraryTitle")
        for path, row in users:
            if row.header >= header_element.channels:
                raise DataError(path, row.line, f"header channel {row.header} beyond kBackupLibraryTitle's "
                                f"{header_element.channels} channels")
            for v in self.tables[row.table].versions.values():
                if row.parts == 1 and any(r.mode == MODE_SPLIT for r in v.rows):
                    raise DataError(path, row.line, f"'{row.table}' has split rows but the block has one part")
        self.vertables = sorted(self.tables.values(), key=lambda t: self.vertable_index[t.name])
