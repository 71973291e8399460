#!/usr/bin/env python3
"""Draws the program's icon, the arc-leader shape, once for each size so that
it is sharp at each: strokes and points sit on whole pixels. Writes
tarvik-SIZE.svg and, with rsvg-convert and ImageMagick, tarvik.ico.

    make_icon.py OUTDIR
"""
import os
import subprocess
import sys

SIZES = [16, 24, 32, 48, 256]
PAPER, FRAME, INK = "#F4F9F1", "#3C7A3C", "#1D3F91"


def svg(size):
    # Line width and the grid it snaps to, per size.
    w = {16: 1, 24: 1.5, 32: 2, 48: 3, 256: 12}[size]
    half = (w % 2) / 2  # odd widths sit on half pixels to stay sharp

    def snap(v):
        return round(v - half) + half

    pad = {16: 0.5, 24: 1, 32: 1, 48: 2, 256: 8}[size]
    radius = size * 0.16
    cx, cy = snap(size * 0.74), snap(size * 0.82)  # the centre of both leaders
    r1 = round(size * 0.58)
    r2 = round(size * 0.26)
    arrow = max(2, round(size * 0.12))
    parts = [
        f'<rect x="{pad}" y="{pad}" width="{size - 2 * pad}" height="{size - 2 * pad}" '
        f'rx="{radius:.2f}" fill="{PAPER}" stroke="{FRAME}" stroke-width="{max(1, w * 0.75):.2f}"/>',
    ]
    style = f'fill="none" stroke="{INK}" stroke-width="{w}" stroke-linecap="butt"'
    # The two quarter circles from the measured line up to the dimension line.
    for r in (r1, r2):
        parts.append(f'<path d="M{cx - r} {cy} A{r} {r} 0 0 1 {cx} {cy - r}" {style}/>')
    # The dimension line between the leaders' ends, with an arrow at each end.
    top, bottom = cy - r1, cy - r2
    parts.append(f'<path d="M{cx} {top} L{cx} {bottom}" {style}/>')
    a = arrow
    parts.append(f'<path d="M{cx} {top - w / 2} l{-a / 2:.2f} {a} h{a} z" fill="{INK}"/>')
    parts.append(f'<path d="M{cx} {bottom + w / 2} l{-a / 2:.2f} {-a} h{a} z" fill="{INK}"/>')
    if size >= 32:
        # Overshoots beyond the dimension line, and the measured points.
        over = round(size * 0.1)
        for y in (top, bottom):
            parts.append(f'<path d="M{cx} {y} h{over}" {style}/>')
        dot = max(1.5, w * 1.2)
        for x in (cx - r1, cx - r2):
            parts.append(f'<circle cx="{x}" cy="{cy}" r="{dot:.2f}" fill="{INK}"/>')
    body = "\n  ".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n  {body}\n</svg>\n')


def main():
    out = sys.argv[1]
    pngs = []
    for size in SIZES:
        path = os.path.join(out, f"tarvik-{size}.svg")
        with open(path, "w") as f:
            f.write(svg(size))
        png = os.path.join(out, f"tarvik-{size}.png")
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, path],
                       check=True)
        pngs.append(png)
    subprocess.run(["convert", *pngs, os.path.join(out, "tarvik.ico")], check=True)


if __name__ == "__main__":
    main()
