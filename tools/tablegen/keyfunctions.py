#!/usr/bin/env python3
"""Generates the XML text of the user-defined keys' function tree from its readable source.

The source holds one item a line: two blanks of indentation per level, a quoted name, then optional
value=N, model=A/B and the three image names. A name holding {FIRST..LAST} stands for one item per
number. The text is one <item> named "root", without declaration or white space between elements.
A malformed source is refused with file:line and nothing is written.
"""
import argparse
import re
import sys
from xml.sax.saxutils import escape

MODELS = ("K9RX_32", "K9RX_48", "K9RX_ES")
IMAGES = ("pixmapName", "selectedPixmapName", "labelPixmapName")
KEYS = ("value", "model") + IMAGES
LINE = re.compile(r'^(?P<indent> *)"(?P<name>[^"]*)"(?P<rest>.*)$')
RANGE = re.compile(r"\{(\d+)\.\.(\d+)\}")
IMAGE = re.compile(r"^[A-Za-z0-9_.-]+\.png$")


class Item:
    def __init__(self, name, attrs):
        self.name = name
        self.attrs = attrs
        self.children = []


def fail(path, number, message):
    sys.exit(f"{path}:{number}: {message}")


def parse_attrs(path, number, rest):
    attrs = {}
    for word in rest.split():
        key, sep, value = word.partition("=")
        if not sep or key not in KEYS:
            fail(path, number, f"unknown attribute '{word}'")
        if key in attrs:
            fail(path, number, f"{key} given twice")
        if key == "value" and not re.fullmatch(r"-?\d+", value):
            fail(path, number, f"value '{value}' is not a number")
        if key == "model" and (not value or any(m not in MODELS for m in value.split("/"))):
            fail(path, number, f"model '{value}' names no model")
        if key in IMAGES and not IMAGE.match(value):
            fail(path, number, f"image '{value}' is no image file name")
        attrs[key] = value
    return attrs


def expand(path, number, name, attrs):
    match = RANGE.search(name)
    if not match:
        return [Item(name, attrs)]
    if "value" in attrs:
        fail(path, number, "a range takes its values from the positions")
    first, last = match.group(1), match.group(2)
    if int(last) < int(first):
        fail(path, number, "a range ends before it starts")
    return [Item(name[:match.start()] + str(n).zfill(len(first)) + name[match.end():], dict(attrs))
            for n in range(int(first), int(last) + 1)]


def parse(path):
    root = Item("root", {})
    stack = [root]  # stack[d] holds the last item at depth d - 1
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if "\t" in line:
                fail(path, number, "tabs are not indentation")
            match = LINE.match(line.rstrip())
            if not match:
                fail(path, number, "expected a quoted name")
            indent = len(match.group("indent"))
            if indent % 2:
                fail(path, number, "indentation is two blanks a level")
            depth = indent // 2 + 1
            if depth > len(stack):
                fail(path, number, "indented deeper than the item before")
            name = match.group("name")
            if not name:
                fail(path, number, "empty name")
            attrs = parse_attrs(path, number, match.group("rest"))
            items = expand(path, number, name, attrs)
            del stack[depth:]
            stack[depth - 1].children.extend(items)
            stack.append(items[-1])
    if not root.children:
        fail(path, 0, "no items")
    return root


def xml(item):
    parts = ["<item><name>", escape(item.name), "</name>"]
    for key in KEYS:
        if key in item.attrs:
            parts += [f"<{key}>", escape(item.attrs[key]), f"</{key}>"]
    parts += [xml(child) for child in item.children]
    parts.append("</item>")
    return "".join(parts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    text = xml(parse(args.data))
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
