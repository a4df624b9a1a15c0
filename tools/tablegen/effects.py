"""Reads the effect types (src/engine/data/effects.txt): name and the maximum of every parameter word."""

import os
import re

from model import DataError, parse_int, source_lines

EFFECT_WORDS = 32
TYPE_RE = re.compile(r'^type\s+(\S+)\s+"([^"]*)"((?:\s+\S+)*)\s*$')


PRESET_RE = re.compile(r'^preset\s+(\S+)((?:\s+\S+)*)\s*$')
HIDDEN_RE = re.compile(r'^hidden\s+(\S+)((?:\s+\S+)*)\s*$')


class EffectType:
    def __init__(self, index, name, maxima, line):
        self.index = index
        self.name = name
        self.maxima = maxima
        # The words a type shows; words beyond them (hidden rows) only the engine's rules write.
        self.shown = len(maxima)
        self.line = line
        self.preset = None

    @property
    def defaults(self):
        # The preset of a type holds its own values where a preset row gives them, else half of
        # each word's maximum.
        if self.preset is not None:
            return list(self.preset)
        return [m // 2 for m in self.maxima]


def read_effects(path):
    """A data set without an effects file has no effect types."""
    if not os.path.exists(path):
        return []
    types = []
    with open(path, encoding="utf-8") as f:
        raw = f.read().splitlines()
    for line, _, tokens in source_lines(path):
        text = raw[line - 1].split("#", 1)[0].rstrip()
        h = HIDDEN_RE.match(text)
        if h:
            index = parse_int(path, line, h.group(1), "type")
            if not 0 <= index < len(types):
                raise DataError(path, line, f"hidden words of type {index}, which no earlier row defines")
            t = types[index]
            if t.preset is not None or len(t.maxima) != t.shown:
                raise DataError(path, line, f"hidden words of type {index} after its preset or given twice")
            hidden = [parse_int(path, line, v, "maximum") for v in h.group(2).split()]
            if not hidden or t.shown + len(hidden) > EFFECT_WORDS:
                raise DataError(path, line, f"type {index} holds 1 to {EFFECT_WORDS - t.shown} hidden words")
            for v in hidden:
                if not 0 <= v <= 0xFFFFFFFF:
                    raise DataError(path, line, f"maximum {v} does not fit 32 bits")
            t.maxima = t.maxima + hidden
            continue
        p = PRESET_RE.match(text)
        if p:
            index = parse_int(path, line, p.group(1), "type")
            if not 0 <= index < len(types):
                raise DataError(path, line, f"preset of type {index}, which no earlier row defines")
            t = types[index]
            values = [parse_int(path, line, v, "value") for v in p.group(2).split()]
            if len(values) != len(t.maxima):
                raise DataError(path, line, f"{len(values)} values, type {index} has {len(t.maxima)} words")
            for w, (v, m) in enumerate(zip(values, t.maxima)):
                if not 0 <= v <= m:
                    raise DataError(path, line, f"word {w + 1} holds {v}, outside 0 to {m}")
            t.preset = values
            continue
        m = TYPE_RE.match(text)
        if not m:
            raise DataError(path, line, "expected 'type <n> \"<name>\" <maximum> ...'")
        index = parse_int(path, line, m.group(1), "type")
        if index != len(types):
            raise DataError(path, line, f"type {index} out of order, expected {len(types)}")
        name = m.group(2)
        if not 0 < len(name) <= 16 or not all(0x20 <= ord(c) < 0x7F for c in name):
            raise DataError(path, line, f"type name '{name}' is not 1 to 16 printable characters")
        maxima = [parse_int(path, line, t, "maximum") for t in m.group(3).split()]
        if len(maxima) > EFFECT_WORDS:
            raise DataError(path, line, f"{len(maxima)} words, an effect has {EFFECT_WORDS}")
        for v in maxima:
            if not 0 <= v <= 0xFFFFFFFF:
                raise DataError(path, line, f"maximum {v} does not fit 32 bits")
        types.append(EffectType(index, name, maxima, line))
    return types


def emit_effects_h(types, banner):
    return banner + f"""#pragma once

#include <cstdint>

// The maximum of every parameter word (kEffectParam1 onwards) of every effect type; 0 for a word the
// type does not use. The minimum is always 0.
constexpr uint32_t kEffectTableTypes = {len(types)};
constexpr uint32_t kEffectTableWords = {EFFECT_WORDS};
extern const uint32_t gEffectParamMaximum[kEffectTableTypes > 0 ? kEffectTableTypes : 1][kEffectTableWords];
"""


def emit_effects_cpp(types, banner):
    out = [banner, '#include "EffectTable.h"\n\n']
    out.append("const uint32_t gEffectParamMaximum[kEffectTableTypes > 0 ? kEffectTableTypes : 1]"
               "[kEffectTableWords] = {\n")
    for t in types:
        out.append(f"    {{{', '.join(f'{v}u' for v in t.maxima)}}}, // {t.index} {t.name}\n")
    if not types:
        out.append("    {},\n")
    out.append("};\n")
    return "".join(out)
