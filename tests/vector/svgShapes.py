#!/usr/bin/env python3
"""Prints what an SVG file draws, one line per drawing element, for the vector output tests.

Usage: svgShapes.py FILE

Each line is "TAG FILL STROKE POINTS": the element's tag without its namespace (path, rect,
image, use ...), its fill and stroke ("none" when not painted), and for a path the number of
points its d attribute moves or draws to. Elements inside <defs> (glyph outlines, patterns) are
not drawing elements and are left out. Exits 1 when the file does not parse as XML.
"""
import re
import sys
import xml.etree.ElementTree as ET

DRAWN = {"path", "rect", "image", "use", "circle", "ellipse", "line", "polyline", "polygon"}


def style_of(element):
    style = {}
    for item in element.get("style", "").split(";"):
        if ":" in item:
            key, value = item.split(":", 1)
            style[key.strip()] = value.strip()
    for key in ("fill", "stroke", "stroke-width"):
        if element.get(key) is not None:
            style[key] = element.get(key)
    return style


def walk(element, in_defs, out):
    tag = element.tag.split("}")[-1]
    if tag in ("defs", "symbol", "clipPath", "mask", "pattern"):
        in_defs = True
    if not in_defs and tag in DRAWN:
        style = style_of(element)
        points = len(re.findall(r"[MLml]", element.get("d", "")))
        out.append(f"{tag} {style.get('fill', 'black')} {style.get('stroke', 'none')} {points}")
    for child in element:
        walk(child, in_defs, out)


def main():
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except ET.ParseError as error:
        print(f"not XML: {error}")
        return 1
    lines = []
    walk(root, False, lines)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
