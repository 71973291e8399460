#!/usr/bin/env python3
"""Checks that every probed text of tarvik.exe is drawn whole.

    check_glyphs.py REPORT SHOT

REPORT is the report of tarvik.exe --layout-report PATH --glyph-probe WHAT,
SHOT a screenshot of its window. Each probed text (a label, a field, a check
box, a row of the pane's words) holds "_gjy（）", whose glyphs reach below the
baseline: its box must hold the font's whole cell, and the rows below the
baseline must hold ink, the underscore's among them.
"""
import sys

from check_pane import image

INK = 150  # a pixel darker than this in every channel is ink


def main():
    report, shot = sys.argv[1], sys.argv[2]
    glyphs, origin = [], (0, 0)
    with open(report, encoding="utf-8") as f:
        for line in f:
            w = line.split()
            if w and w[0] == "glyph":
                glyphs.append((w[1], *(int(v) for v in w[2:10])))
            elif w and w[0] == "client-origin":
                origin = (int(w[1]), int(w[2]))
    width, height, pixel = image(shot)
    errors = []
    if not glyphs:
        errors.append("no text probed")
    def ink(columns, rows):
        return sum(1 for y in rows for x in columns
                   if 0 <= origin[0] + x < width and 0 <= origin[1] + y < height and
                   max(pixel(origin[0] + x, origin[1] + y)) < INK)

    for kind, left, top, w, h, baseline, descent, under_from, under_to in glyphs:
        name = f"{kind} at {left},{top} {w}x{h}"
        if top + h < baseline + descent:
            errors.append(f"{name}: the cell reaches to {baseline + descent}, "
                          f"the box to {top + h}")
        below = range(baseline, top + h)  # the baseline is the first row under the letters
        # A row of the pane's words without the probe need show no descender.
        if kind == "pane" and under_from < 0:
            continue
        if ink(range(left + 1, left + w - 1), below) < 3:
            errors.append(f"{name}: no ink below the baseline at {baseline}")
        # The underscore lies wholly below the baseline: cut off, it is gone.
        if under_from >= 0 and ink(range(under_from, under_to), below) < 2:
            errors.append(f"{name}: no underscore below the baseline at {baseline}")
    for e in errors:
        print(e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
