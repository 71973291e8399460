#!/usr/bin/env python3
"""Reads the preview pane off screenshots of tarvik.exe's window.

    check_pane.py ink REPORT ANSWER SHOT     the dimension line of ANSWER is drawn
    check_pane.py differs REPORT SHOT1 SHOT2 the pane differs between the two
    check_pane.py texts REPORT               the pane's texts as laid out, clear of the
                                             picked points and the figure
    check_pane.py caption REPORT NUMBER      the caption shows NUMBER whole on one row
    check_pane.py look REPORT X Y SX SY DX DY  the wheel zoomed about X, Y (in
                                             the pane), a drag from SX, SY moved
                                             by DX, DY, and a double-click fitted
                                             the figure

REPORT is the layout report of the run (the pane's place, its sheet, the part
of it the drawing is fitted to and that part of the drawing, the lines of its
texts); ANSWER the answer the dialog wrote.
"""
import subprocess
import sys


def image(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    fields, at = [], 0
    while len(fields) < 4:  # P6 width height maxval, then one whitespace
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def report(path):
    extra, pane = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            w = line.split()
            if w and w[0] == "pane":
                pane = tuple(int(v) for v in w[2:6])  # the last state: the dialog as it is
            elif w:
                extra[w[0]] = w[1:]
    return extra, pane


def pane_origin(extra, pane):
    ox, oy = (int(v) for v in extra["client-origin"])
    return ox + pane[0], oy + pane[1]


def fitted(extra, frame):
    """The pane's drawing rectangle and the frame fitted to it: its scale and
    the drawing point at the rectangle's top left corner, as the pane fits it."""
    left, top, w, h = (int(v) for v in extra["pane-drawing"])
    x0, y0, x1, y1 = frame
    scale = min(w / (x1 - x0), h / (y1 - y0))
    return left, top, scale, (x0 + x1) / 2 - w / 2 / scale, (y0 + y1) / 2 + h / 2 / scale


def pixel_of(extra, frame, x, y):
    left, top, scale, vx, vy = fitted(extra, frame)
    return left + (x - vx) * scale, top + (vy - y) * scale


def point_at(extra, frame, px, py):
    left, top, scale, vx, vy = fitted(extra, frame)
    return vx + (px - left) / scale, vy - (py - top) / scale


def look(report_path, x, y, sx, sy, dx, dy):
    extra, _ = report(report_path)
    looks = []
    with open(report_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("pane-look "):
                w = line.split()
                looks.append((w[1], float(w[2]), float(w[3]), [float(v) for v in w[4:8]],
                              [float(v) for v in w[8:12]]))
    errors = []
    # A notch, another, a drag, a double-click, a notch at the same point and
    # the key.
    kinds = [l[0] for k, l in enumerate(looks) if k == 0 or l[0] != "pan" or looks[k - 1][0] != "pan"]
    if kinds != ["zoom", "zoom", "pan", "fit", "zoom", "fit"]:
        errors.append(f"looks {kinds}")
    zooms = [l for l in looks if l[0] == "zoom"]
    pans = [l for l in looks if l[0] == "pan"]
    for _, px, py, before, after in zooms:
        if abs(px - x - 0.5) > 1 or abs(py - y - 0.5) > 1:
            errors.append(f"zoomed about {px}, {py}, not where the pointer was ({x}, {y})")
        nearer = fitted(extra, after)[2] / fitted(extra, before)[2]
        if abs(nearer - 1.25) > 1e-6:
            errors.append(f"{nearer} times nearer for a notch: {before} to {after}")
        bx, by = pixel_of(extra, after, *point_at(extra, before, px, py))
        if abs(bx - px) > 0.5 or abs(by - py) > 0.5:
            errors.append(f"the point under the pointer moved from {px}, {py} to {bx:.2f}, {by:.2f}")
    if pans:
        moved = (sum(l[1] for l in pans), sum(l[2] for l in pans))
        if moved != (dx, dy):
            errors.append(f"panned by {moved}, dragged by {dx}, {dy}")
        # The drawing point under the drag's start is under its end.
        ex, ey = pixel_of(extra, pans[-1][4], *point_at(extra, pans[0][3], sx, sy))
        if abs(ex - sx - dx) > 0.5 or abs(ey - sy - dy) > 0.5:
            errors.append(f"the drawing did not follow the pointer: {ex:.2f}, {ey:.2f}")
    for _, _, _, _, after in (l for l in looks if l[0] == "fit"):
        if after != [float(v) for v in extra["pane-frame"]] or zooms and after != zooms[0][3]:
            errors.append(f"fitted to {after}, not the first view {zooms[0][3] if zooms else ''}")
    return errors


def to_pixel(extra, pane, x, y):
    """The drawing point's pixel in the window, as the pane fits its frame."""
    ox, oy = pane_origin(extra, pane)
    px, py = pixel_of(extra, [float(v) for v in extra["pane-frame"]], x, y)
    return ox + px, oy + py


def dimension_line(answer):
    with open(answer, "rb") as f:
        lines = f.read().decode("utf-8", "replace").splitlines()
    at = lines.index("msg")
    return [float(v) for v in lines[at + 1].split()]


def ink(report_path, answer, shot):
    extra, pane = report(report_path)
    width, height, pixel = image(shot)
    x1, y1, x2, y2 = dimension_line(answer)
    errors = []
    for t in (0.15, 0.3, 0.5, 0.7, 0.85):
        px, py = to_pixel(extra, pane, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t)
        near = [pixel(x, y) for x in range(int(px) - 2, int(px) + 3)
                for y in range(int(py) - 2, int(py) + 3) if 0 <= x < width and 0 <= y < height]
        if not any(max(p) < 140 for p in near):
            errors.append(f"no ink at {t:.2f} of the dimension line ({px:.0f}, {py:.0f})")
    # The sheet itself is white where nothing is drawn: its inner corner.
    left, top = (int(v) for v in extra["pane-sheet"][:2])
    ox, oy = pane_origin(extra, pane)
    if pixel(ox + left + 3, oy + top + 3) != (255, 255, 255):
        errors.append(f"the sheet is not white: {pixel(ox + left + 3, oy + top + 3)}")
    return errors


def last_boxes(report_path):
    """The boxes of the pane's last report: picked points, figure, words."""
    boxes = {}
    with open(report_path, encoding="utf-8") as f:
        for line in f:
            w = line.split()
            if w and w[0] == "pane-sheet":
                boxes = {}
            elif w and w[0] in ("pane-pick-box", "pane-word-box", "pane-figure-box"):
                boxes.setdefault(w[0], []).append(tuple(int(v) for v in w[1:5]))
    return boxes


def covers(report_path):
    """No word of the pane lies over a picked point or the figure."""
    boxes = last_boxes(report_path)

    def meet(a, b):
        return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and \
            b[1] < a[1] + a[3]
    errors = []
    for word in boxes.get("pane-word-box", []):
        for kind in ("pane-pick-box", "pane-figure-box"):
            for b in boxes.get(kind, []):
                if meet(word, b):
                    errors.append(f"words at {word} cover {kind[5:-4]} at {b}")
    if not boxes.get("pane-pick-box"):
        errors.append("no picked point reported")
    return errors


def caption(report_path, number):
    """The caption shows the whole number on one row."""
    rows, shown = [], []
    with open(report_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("pane-text caption-row "):
                rows.append(line[len("pane-text caption-row "):].rstrip("\n"))
            elif line.startswith("pane-text caption "):
                shown.append(line[len("pane-text caption "):].rstrip("\n"))
    errors = []
    if not shown or number not in shown[-1]:
        errors.append(f"the caption shows {shown[-1:]}, not the number {number}")
    if not any(number in r for r in rows):
        errors.append(f"no row of the caption holds the whole number: {rows}")
    return errors + covers(report_path)


def differs(report_path, shot1, shot2):
    extra, pane = report(report_path)
    ox, oy = pane_origin(extra, pane)
    _, _, a = image(shot1)
    _, _, b = image(shot2)
    # The pane alone is drawn anew: no caret blinks in it, so any pixel counts.
    changed = sum(a(x, y) != b(x, y) for x in range(ox, ox + pane[2])
                  for y in range(oy, oy + pane[3]))
    return [] if changed >= 5 else [f"the pane did not change ({changed} pixels)"]


QUALIFIERS = ("より", "以上", "以下", "未満", "として")


def texts(report_path):
    """Every laid-out line of the pane's texts, as reported each time."""
    lines = []
    with open(report_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("pane-text "):
                kind, _, text = line[len("pane-text "):].rstrip("\n").partition(" ")
                lines.append((kind, text))
    errors = []
    message = [t for k, t in lines if k == "message"]
    notes = [t for k, t in lines if k == "notes"]
    captions = [t for k, t in lines if k == "caption"]
    if not any("数として読めません" in t for t in message):
        errors.append(f"no message of a refused field: {message}")
    if not any("寸法補助線のはみ出し距離" in t for t in notes):
        errors.append(f"no note of the field that is no number: {notes}")
    if not any(t.startswith("寸法=100.00mm mm | No2 W2 H2") for t in captions):
        errors.append(f"no caption of the value text and kind: {captions}")
    for t in message + notes:
        if t.startswith(QUALIFIERS):
            errors.append(f"a line starts with a qualifier: {t}")
    if len(message) < 3:
        errors.append(f"the message in {len(message)} lines")
    return errors + covers(report_path)


def main():
    command = sys.argv[1]
    run = {"ink": lambda: ink(*sys.argv[2:5]), "texts": lambda: texts(sys.argv[2]),
           "caption": lambda: caption(*sys.argv[2:4]), "differs": lambda: differs(*sys.argv[2:5]),
           "look": lambda: look(sys.argv[2], *(float(v) for v in sys.argv[3:9]))}
    errors = run[command]()
    for e in errors:
        print(e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
