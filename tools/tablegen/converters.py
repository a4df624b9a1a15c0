"""The data-image converters: for every older version of a version table, a fixed program of byte moves
that turns an image of that version into one of the current version.

Positions come from packing both layouts (rows in order, parameters first to last, bit parameters on fresh
bytes, wider values at a multiple of their width), the older one with that version's widths. A value both
layouts hold is carried; a value that widens is zero-extended (or spread, where the table says so); a bit that
becomes a byte becomes 0 or 1; values only the current layout holds are 0 unless the table fills them; forced
values are written last. Bit parameters are carried byte by byte.
"""

from model import KINDS, MODE_ALL, MODE_HEADER, MODE_PART, DataError

BIT = KINDS["bit"]

# Step operations, as ImageConversion.h numbers them.
OP_COPY, OP_WIDEN, OP_BITS_TO_BYTES, OP_SET = 0, 1, 2, 3

HEADER_BYTES = 28
VERSION_OFFSET = 16


def positions(tables, version, parts):
    """Maps (element, param, mode, index) to (offset, width) (width 0: a bit parameter, offset of its first
    byte, index the value count) and returns the map and the packed data size."""
    kinds = {(e, p): k for e, p, k in version.kinds}
    out = {}
    offset = 0
    for r in version.rows:
        e = tables.elements[r.element]
        if r.mode in (MODE_ALL, MODE_PART):
            count = r.channels
        elif r.mode == MODE_HEADER:
            count = 1
        else:
            count = e.channels // parts
        for p in e.params[r.first:r.last + 1]:
            kind = kinds.get((e.index, p.index), p.kind)
            key = (e.index, p.index, r.mode)
            if kind == BIT:
                out[key] = (offset, 0, count)
                offset += (count + 7) // 8
                continue
            width = kind & 0x7F
            offset = (offset + width - 1) // width * width
            out[key] = (offset, width, count)
            offset += width * count
    return out, (offset + 1) // 2 * 2


class Program:
    def __init__(self, name, source_size, destination_size):
        self.name = name
        self.source_size = source_size
        self.destination_size = destination_size
        self.steps = []  # (op, destination, source, count, source width, destination width, a, b)


def merge_copies(copies):
    runs = []
    for dst, src, n in sorted(copies):
        if runs and runs[-1][0] + runs[-1][2] == dst and runs[-1][1] + runs[-1][2] == src:
            runs[-1][2] += n
        else:
            runs.append([dst, src, n])
    return runs


def build_program(tables, vt, old, parts, path):
    current = vt.versions[vt.current]
    old_pos, old_size = positions(tables, old, parts)
    new_pos, new_size = positions(tables, current, parts)
    spreads = {(e, p): (a, b) for e, p, a, b in vt.spreads}
    prog = Program(old.converter, old_size, new_size)
    copies = [(0, 0, VERSION_OFFSET), (VERSION_OFFSET + 2, VERSION_OFFSET + 2, HEADER_BYTES - VERSION_OFFSET - 2)]
    other = [(OP_SET, VERSION_OFFSET, 0, 1, 0, 2, vt.current, 0)]
    held = set()  # (element, param, index) values the older image holds
    for key, (dst, dst_width, dst_count) in new_pos.items():
        element, param, mode = key
        # The header rows and the checksum row: the header bytes above and the checksum the runner renews.
        if mode == MODE_HEADER and (dst < HEADER_BYTES or dst >= new_size - 4):
            continue
        if key not in old_pos:
            continue
        src, src_width, src_count = old_pos[key]
        count = min(src_count, dst_count)
        held.update((element, param, k) for k in range(count))
        if src_width == dst_width == 0:
            copies.append((dst, src, (count + 7) // 8))
        elif src_width == dst_width:
            copies.append((dst, src, count * dst_width))
        elif src_width == 0:
            other.append((OP_BITS_TO_BYTES, dst, src, count, 0, dst_width, 0, 0))
        elif dst_width > src_width:
            sp = spreads.get((element, param))
            test, spread = (1 << sp[0], 1 << sp[1]) if sp else (0, 0)
            other.append((OP_WIDEN, dst, src, count, src_width, dst_width, test, spread))
        else:
            name = tables.elements[element].name
            raise DataError(path, old.line, f"'{name}' parameter {param} narrows in the current version")
    for dst, src, n in merge_copies(copies):
        prog.steps.append((OP_COPY, dst, src, n, 0, 0, 0, 0))
    prog.steps.extend(other)

    def value_steps(entries, only_missing):
        for element, param, values, line in entries:
            matches = [(k, v) for k, v in new_pos.items() if k[0] == element and k[1] == param]
            if not matches:
                raise DataError(path, line, f"the current layout of {vt.name} does not hold that parameter")
            (_, _, _), (dst, width, count) = matches[0]
            for channel, value in values:
                if channel >= count:
                    raise DataError(path, line, f"channel {channel} beyond the layout's {count}")
                if only_missing and (element, param, channel) in held:
                    continue
                if width == 0:
                    prog.steps.append((OP_SET, dst + channel // 8, 0, 1, 0, 0, 1 if value else 0, channel % 8))
                else:
                    prog.steps.append((OP_SET, dst + width * channel, 0, 1, 0, width, value, 0))

    value_steps(vt.fills, True)
    value_steps(vt.forces, False)
    return prog


def build_programs(tables, path):
    users = {}
    for lib in tables.libraries:
        for v in lib.variants:
            users[v.table] = v.parts
    for b in tables.blocks:
        users[b.table] = b.parts
    programs = []
    for vt in tables.vertables:
        for number in sorted(vt.versions):
            v = vt.versions[number]
            if v.converter:
                programs.append(build_program(tables, vt, v, users.get(vt.name, 1), path))
    return programs


def emit_converters_h(programs, banner):
    out = [banner, "#pragma once\n\n#include <cstdint>\n\n"]
    out.append("// Each converts a whole image of an older version into the current version of its table.\n")
    for p in programs:
        out.append(f"int16_t {p.name}(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,\n"
                   f"    uint32_t destinationLength);\n")
    return "".join(out)


def emit_converters_cpp(programs, banner):
    out = [banner, '#include "MemConverters.h"\n\n#include "ImageConversion.h"\n\nnamespace {\n\n']
    for p in programs:
        out.append(f"const TConversionStep k{p.name}Steps[] = {{\n")
        for op, dst, src, count, sw, dw, a, b in p.steps:
            out.append(f"    {{{op}, {sw}, {dw}, {dst}, {src}, {count}, {a}, {b}}},\n")
        out.append("};\n")
        out.append(f"const TConversionProgram k{p.name} = {{{p.source_size}, {p.destination_size}, "
                   f"{len(p.steps)}, k{p.name}Steps}};\n\n")
    out.append("} // namespace\n\n")
    for p in programs:
        out.append(f"int16_t {p.name}(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,\n"
                   f"    uint32_t destinationLength) {{\n"
                   f"    return mem_RunConversion(k{p.name}, source, sourceLength, destination, destinationLength);\n"
                   f"}}\n\n")
    return "".join(out)
