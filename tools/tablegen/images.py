"""Builds the factory and preset images of gDefaultTable (src/engine/data/factory.txt).

Each image is packed from its layout by the console's packing rules: the descriptor defaults of every
parameter, the values factory.txt sets, the header of the block or library (title, current version,
variant, compression start offset 28) and the checksum word (NOT of the sum of the big-endian words).
"""

import os
import re
import shlex

from model import (KINDS, MODE_ALL, MODE_HEADER, MODE_PART, MODE_SPLIT, DataError, parse_int,
                   resolve_param, source_lines, split_options)

TITLE_WORDS = 4
DEFAULT_TITLE = "Initial Data"
HEADER_SIZE = 28


def text_word(path, line, text):
    """Four characters as a big-endian word, the first character in the high byte."""
    if len(text) > 4 or not all(0x20 <= ord(c) < 0x7F for c in text):
        raise DataError(path, line, f"'{text}' is not up to 4 printable characters")
    text = text.ljust(4)
    return int.from_bytes(text.encode("ascii"), "big")


def title_words(path, line, title):
    if len(title) > 16 or not all(0x20 <= ord(c) < 0x7F for c in title):
        raise DataError(path, line, f"title '{title}' is not up to 16 printable characters")
    title = title.ljust(16)
    return [int.from_bytes(title[i:i + 4].encode("ascii"), "big") for i in range(0, 16, 4)]


def channel_range(path, line, text, element):
    if text is None:
        return None
    a, _, b = text.partition("-")
    first = parse_int(path, line, a, "channel")
    last = parse_int(path, line, b, "channel") if b else first
    if not 0 <= first <= last < element.channels:
        raise DataError(path, line, f"channels {text} outside '{element.name}' ({element.channels} channels)")
    return range(first, last + 1)


class Image:
    def __init__(self, index, table, line):
        self.index = index
        self.table = table
        self.line = line
        self.presets = 1
        self.variant = 0
        self.titles = {}       # preset -> title
        self.values = {}       # (preset or None, element, param, channel or None) -> value
        self.effect = {}       # preset -> effect type
        self.dynamics = {}     # preset -> dynamics row name
        self.data = b""
        self.size = 0


class Factory:
    def __init__(self):
        self.images = {}
        self.dynamics = {}     # row name -> {parameter name: value, "type": dynamics type}
        self.given = False     # a data set without a factory file has only the dummy image


def read_factory(path, tables, effects):
    """A data set without a factory file has no images beyond the dummy."""
    f = Factory()
    if not os.path.exists(path):
        return f
    f.given = True
    by_name = {e.name: e for e in tables.elements if e.name}
    with open(path, encoding="utf-8") as fh:
        raw = fh.read().splitlines()
    image = None
    preset = None
    for line, indent, _ in source_lines(path):
        try:
            tokens = shlex.split(raw[line - 1].split("#", 1)[0])
        except ValueError as err:
            raise DataError(path, line, str(err))
        word = tokens[0]
        if word == "image":
            if len(tokens) < 3:
                raise DataError(path, line, "expected 'image <index> <Name>VerTable ...'")
            index = parse_int(path, line, tokens[1], "image index")
            if index in f.images or not 1 <= index <= 0xFFFF:
                raise DataError(path, line, f"image {index} given twice or out of range")
            if tokens[2] not in tables.tables:
                raise DataError(path, line, f"no layout '{tokens[2]}'")
            image = Image(index, tokens[2], line)
            opts, _ = split_options(path, line, tokens[3:], ("presets", "variant", "title"))
            image.presets = parse_int(path, line, opts.get("presets", "1"), "preset count")
            image.variant = parse_int(path, line, opts.get("variant", "0"), "variant")
            if not 1 <= image.presets <= 1000 or not 0 <= image.variant <= 4:
                raise DataError(path, line, "preset count or variant out of range")
            if "title" in opts:
                for p in range(image.presets):
                    image.titles[p] = opts["title"]
            f.images[index] = image
            preset = None
            continue
        if word == "dynamics":
            # dynamics <row> type=<t> <param>=<value> ...
            if len(tokens) < 3:
                raise DataError(path, line, "expected 'dynamics <row> type=<t> <param>=<value> ...'")
            values = {}
            for t in tokens[2:]:
                key, eq, value = t.partition("=")
                if not eq:
                    raise DataError(path, line, f"unexpected '{t}'")
                values[key] = parse_int(path, line, value, key)
            if "type" not in values:
                raise DataError(path, line, "dynamics row without type=")
            f.dynamics[tokens[1]] = values
            continue
        if image is None:
            raise DataError(path, line, "values outside an image")
        if word == "preset":
            if len(tokens) < 2:
                raise DataError(path, line, "expected 'preset <first>[-<last>] ...'")
            a, _, b = tokens[1].partition("-")
            first = parse_int(path, line, a, "preset")
            last = parse_int(path, line, b, "preset") if b else first
            if not 0 <= first <= last < image.presets:
                raise DataError(path, line, f"preset {tokens[1]} outside 0..{image.presets - 1}")
            opts, _ = split_options(path, line, tokens[2:], ("title", "effect", "dynamics"))
            eff = None
            if "effect" in opts:
                ea, _, eb = opts["effect"].partition("-")
                e0 = parse_int(path, line, ea, "effect type")
                e1 = parse_int(path, line, eb, "effect type") if eb else e0
                if e1 - e0 != last - first or not 0 <= e0 <= e1 < len(effects):
                    raise DataError(path, line, "effect types must match the presets one to one")
                eff = e0
            for k, p in enumerate(range(first, last + 1)):
                if "title" in opts:
                    image.titles[p] = opts["title"]
                if eff is not None:
                    image.effect[p] = eff + k
                if "dynamics" in opts:
                    if opts["dynamics"] not in f.dynamics:
                        raise DataError(path, line, f"no dynamics row '{opts['dynamics']}'")
                    image.dynamics[p] = opts["dynamics"]
            preset = range(first, last + 1)
            continue
        if word in ("effect", "dyna"):
            # effect <element> ch=<c> <type>: the unit's type, parameters and title of that type's preset
            # dyna <element> <row>: every channel's type and parameters of that dynamics row
            if tokens[1] not in by_name:
                raise DataError(path, line, f"unknown element '{tokens[1]}'")
            element = by_name[tokens[1]]
            presets = list(preset) if preset is not None else [None]
            if word == "effect":
                if len(tokens) != 4 or not tokens[2].startswith("ch="):
                    raise DataError(path, line, "expected 'effect <element> ch=<c> <type>'")
                chans = channel_range(path, line, tokens[2][3:], element)
                t = parse_int(path, line, tokens[3], "effect type")
                if not 0 <= t < len(effects):
                    raise DataError(path, line, f"no effect type {t}")
                eff = effects[t]
                words = title_words(path, line, eff.name)
                for prm in element.params:
                    if prm.name == "kEffectType":
                        v = t
                    elif prm.name.startswith("kEffectParam"):
                        w = int(prm.name[len("kEffectParam"):]) - 1
                        v = eff.defaults[w] if w < len(eff.defaults) else 0
                    elif prm.name.startswith("kTitle"):
                        v = words[int(prm.name[len("kTitle"):]) - 1]
                    else:
                        continue
                    for p in presets:
                        for c in chans:
                            image.values[(p, element.index, prm.index, c)] = v
            else:
                if len(tokens) != 3 or tokens[2] not in f.dynamics:
                    raise DataError(path, line, "expected 'dyna <element> <row>' with a known row")
                row = f.dynamics[tokens[2]]
                for prm in element.params:
                    name = "kDynaDecay" if prm.name == "kDynaRelease" else prm.name
                    if prm.name == "kDynaType":
                        v = row["type"]
                    elif name in row:
                        v = row[name]
                    else:
                        continue
                    for p in presets:
                        image.values[(p, element.index, prm.index, None)] = v
            continue
        if word not in ("set", "names", "count"):
            raise DataError(path, line, f"unknown statement '{word}'")
        if len(tokens) < 4:
            raise DataError(path, line, f"expected '{word} <element> <parameter> ...'")
        if tokens[1] not in by_name:
            raise DataError(path, line, f"unknown element '{tokens[1]}'")
        element = by_name[tokens[1]]
        param = resolve_param(path, line, element, tokens[2])
        rest = tokens[3:]
        chans = None
        if rest and rest[0].startswith("ch="):
            chans = channel_range(path, line, rest[0][3:], element)
            rest = rest[1:]
        presets = list(preset) if preset is not None else [None]
        if word == "set":
            if len(rest) != 1:
                raise DataError(path, line, "expected 'set <element> <parameter> [ch=<a>-<b>] <value>'")
            value = rest[0]
            if value.startswith("'") or not re.match(r"^-?(0x[0-9a-fA-F]+|\d+)$", value):
                value = text_word(path, line, value)
            else:
                value = parse_int(path, line, value, "value")
            for p in presets:
                for c in (chans if chans is not None else [None]):
                    image.values[(p, element.index, param, c)] = value
        elif word == "count":
            if chans is None or len(rest) != 1:
                raise DataError(path, line, "expected 'count <element> <parameter> ch=<a>-<b> <first value>'")
            start = parse_int(path, line, rest[0], "first value")
            for k, c in enumerate(chans):
                for p in presets:
                    image.values[(p, element.index, param, c)] = start + k
        else:
            if chans is None or len(rest) != 2:
                raise DataError(path, line, "expected 'names <element> <parameter> ch=<a>-<b> <format> <first>'")
            start = parse_int(path, line, rest[1], "first number")
            for k, c in enumerate(chans):
                try:
                    text = rest[0] % (start + k)
                except (TypeError, ValueError) as err:
                    raise DataError(path, line, f"bad name format: {err}")
                for p in presets:
                    image.values[(p, element.index, param, c)] = text_word(path, line, text)
    return f


def check_value(path, line, element, p, value):
    lo, hi = p.min, p.max
    if p.kind == KINDS["u32"]:
        lo, hi, value = lo & 0xFFFFFFFF, hi & 0xFFFFFFFF, value & 0xFFFFFFFF
    if not lo <= value <= hi:
        raise DataError(path, line, f"{element.name}/{p.name} = {value} outside {p.min}..{p.max}")


def build_images(path, tables, effects, factory):
    users = {}
    for lib in tables.libraries:
        for v, row in enumerate(lib.variants):
            if row.factory:
                users.setdefault(row.factory, []).append((row, lib.readonly + 1, v))
    for b in tables.blocks:
        if b.factory:
            users.setdefault(b.factory, []).append((b, 1, 0))
    for index in sorted(users):
        if factory.given and index not in factory.images:
            raise DataError(path, 1, f"image {index} is named by a block or library but not given")
    for image in factory.images.values():
        rows = users.get(image.index)
        if not rows:
            raise DataError(path, image.line, f"no block or library uses image {image.index}")
        sizes = set()
        for row, presets, _ in rows:
            sizes.add(packed_size(tables, tables.tables[row.table], row.parts))
        if len(sizes) != 1:
            raise DataError(path, image.line, f"the users of image {image.index} differ in data size")
        if tables.tables[image.table] not in [tables.tables[r.table] for r, _, _ in rows]:
            raise DataError(path, image.line, f"'{image.table}' is no layout of image {image.index}'s users")
        for row, presets, _ in rows:
            if presets != 1 and presets != image.presets:
                raise DataError(path, image.line, f"image {image.index} holds {image.presets} presets, "
                                f"its library {presets}")
        row = next(r for r, _, _ in rows if r.table == image.table)
        pack_image(path, tables, effects, factory, image, row)


def packed_size(tables, vt, parts):
    return pack(tables, vt.versions[vt.current].rows, parts, False, 0, lambda *a: 0)[1]


def pack(tables, rows, parts, all_parts, header_channel, value_of):
    """Packs one image; returns the bytes and the data size."""
    out = bytearray()
    offset = 0
    for r in rows:
        e = tables.elements[r.element]
        if r.mode == MODE_ALL:
            first, count = 0, r.channels
        elif r.mode == MODE_PART:
            first, count = 0, r.channels
        elif r.mode == MODE_HEADER:
            first, count = header_channel, 1
        else:
            first, count = 0, r.channels if all_parts else e.channels // parts
        for p in e.params[r.first:r.last + 1]:
            kind = p.kind
            if kind == KINDS["bit"]:
                need = offset + (count + 7) // 8
                if len(out) < need:
                    out.extend(bytes(need - len(out)))
                for k in range(count):
                    if value_of(e, p, first + k, r.mode):
                        out[offset + k // 8] |= 1 << (k % 8)
                offset = need
                continue
            width = kind & 0x7F
            offset = (offset + width - 1) // width * width
            need = offset + width * count
            if len(out) < need:
                out.extend(bytes(need - len(out)))
            for k in range(count):
                v = value_of(e, p, first + k, r.mode) & ((1 << (8 * width)) - 1)
                out[offset + width * k:offset + width * (k + 1)] = v.to_bytes(width, "big")
            offset = need
    size = (offset + 1) // 2 * 2
    out.extend(bytes(size - len(out)))
    return out, size


def checksum(image):
    n = len(image) // 4 * 4
    total = sum(int.from_bytes(image[i:i + 4], "big") for i in range(0, n - 4, 4)) & 0xFFFFFFFF
    return (~total) & 0xFFFFFFFF


def pack_image(path, tables, effects, factory, image, row):
    vt = tables.tables[image.table]
    rows = vt.versions[vt.current].rows
    names = {e.name: e.index for e in tables.elements if e.name}
    title_el, version_el = names["kBackupLibraryTitle"], names["kBackupLibraryVersion"]
    extra_el, attr_el = names["kBackupLibraryExtra"], names["kBackupLibraryAttribute"]
    effect_el = names.get("kEffect")
    all_parts = row.parts > 1
    dyna_elements = {r.element for r in rows if tables.elements[r.element].param_index("kDynaType") is not None}
    data = bytearray()
    size = 0
    for preset in range(image.presets):
        title = title_words(path, image.line, image.titles.get(preset, DEFAULT_TITLE))
        eff = effects[image.effect[preset]] if preset in image.effect else None
        if eff is not None:
            title = title_words(path, image.line, eff.name)
        dyna = factory.dynamics.get(image.dynamics.get(preset))

        def value_of(e, p, channel, mode):
            v = raw_value_of(e, p, channel, mode)
            check_value(path, image.line, e, p, v)
            return v

        def raw_value_of(e, p, channel, mode):
            if e.index == title_el:
                return title[p.index]
            if e.index == version_el:
                return vt.current
            if e.index == attr_el:
                return 0
            if e.index == extra_el and p.name == "kVariant":
                return image.variant
            if e.index == extra_el and p.name == "kCompressStartOffset":
                return HEADER_SIZE
            if e.index == extra_el:
                return 0
            c = channel
            for key in ((preset, e.index, p.index, c), (preset, e.index, p.index, None),
                        (None, e.index, p.index, c), (None, e.index, p.index, None)):
                if key in image.values:
                    return image.values[key]
            if eff is not None and e.index == effect_el:
                if p.name == "kEffectType":
                    return eff.index
                if p.name.startswith("kEffectParam"):
                    word = int(p.name[len("kEffectParam"):]) - 1
                    return eff.defaults[word] if word < len(eff.defaults) else 0
            if dyna is not None and e.index in dyna_elements:
                name = "kDynaDecay" if p.name == "kDynaRelease" else p.name
                if name in dyna:
                    return dyna[name]
            if dyna is not None and e.index in dyna_elements and p.name == "kDynaType":
                return dyna["type"]
            return p.default

        packed, size = pack(tables, rows, row.parts, all_parts, row.header, value_of)
        packed[size - 4:size] = checksum(packed[:size]).to_bytes(4, "big")
        data += packed
    image.data = bytes(data)
    image.size = size


def emit_images_h(factory, banner):
    count = max(factory.images, default=0) + 1
    return banner + f"""#pragma once

#include <cstdint>

// Sizes of the factory and preset images of gDefaultTable: the data size of one image of the layout
// and the number of images side by side (the presets of a library, 1 for a stored block).
constexpr uint32_t kDefaultImageCount = {count};
extern const uint32_t gDefaultImageDataSize[kDefaultImageCount];
extern const uint32_t gDefaultImagePresets[kDefaultImageCount];
"""


def emit_images_cpp(factory, banner):
    count = max(factory.images, default=0) + 1
    out = [banner, '#include "DefaultImages.h"\n#include "MemTableTypes.h"\n\nnamespace {\n\n']
    # The images are not const: the library hands preset addresses out as writable entry pointers, as it
    # does for stored entries, and tests patch presets in place.
    out.append("alignas(4) uint8_t kImage0[32] = {};\n")
    for index in sorted(factory.images):
        img = factory.images[index]
        out.append(f"\n// {img.table}, {img.presets} x {img.size} bytes\n")
        out.append(f"alignas(4) uint8_t kImage{index}[{len(img.data)}] = {{")
        for i, b in enumerate(img.data):
            if i % 24 == 0:
                out.append("\n   ")
            out.append(f" {b},")
        out.append("\n};\n")
    out.append("\n} // namespace\n\n")
    out.append(f"const uint8_t* const gDefaultTable[kDefaultImageCount] = {{\n")
    for i in range(count):
        out.append(f"    kImage{i if i in factory.images else 0},\n")
    out.append("};\nconst uint32_t gDefaultTableCount = kDefaultImageCount;\n\n")
    out.append("const uint32_t gDefaultImageDataSize[kDefaultImageCount] = {")
    out.append(", ".join(str(factory.images[i].size if i in factory.images else 0) for i in range(count)))
    out.append("};\nconst uint32_t gDefaultImagePresets[kDefaultImageCount] = {")
    out.append(", ".join(str(factory.images[i].presets if i in factory.images else 0) for i in range(count)))
    out.append("};\n")
    return "".join(out)
