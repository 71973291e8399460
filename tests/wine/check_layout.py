#!/usr/bin/env python3
"""Checks the layout report of tarvik.exe --layout-report.

    check_layout.py REPORT DPI BASE96

REPORT was written at DPI; BASE96 is the report of the same program at
96 DPI. At 96 DPI the controls stand exactly where the dialog was designed;
at every DPI the client area and each control are the 96-DPI ones scaled by
DPI / 96, within a pixel. Labels size themselves to their text, whose font
height rounds to whole pixels, and hold its font's whole cell: they may be wider
and taller, never narrower or lower. The report
also lays the dialog out at 144 DPI (96 when it started at 144) and back, which must give the same
layout as a start there and keep what was typed. With the preview pane shown, the
client area is wider by the pane, and the pane's sheet lies within its margin.
The named styles' strip lies below the bottom panel, the client area taller by
it, and every field, list and option has its tooltip.
"""
import sys

# The design at 96 DPI of everything but the labels: (x, y, w, h); a list
# field's height follows its font and is taken from the 96-DPI report.
DESIGN = {
    20: (48, 4, 81, None), 21: (48, 28, 81, None), 22: (48, 64, 33, 24),
    23: (48, 88, 33, 24), 24: (72, 112, 57, 24), 25: (136, 28, 169, None),
    26: (200, 56, 105, 24), 27: (200, 80, 105, 24), 28: (200, 136, 105, None),
    29: (200, 160, 49, 17), 30: (256, 160, 49, 17), 31: (8, 184, 153, 17),
    32: (200, 184, 97, 17), 33: (200, 204, 57, 24), 34: (200, 228, 57, 24),
    35: (200, 252, 57, 24), 36: (0, 279, 324, 16), 37: (4, 299, 85, 35),
    38: (100, 299, 130, 35), 39: (234, 299, 86, 35), 40: (324, 0, 336, 336),
    42: (104, 340, 98, None), 43: (206, 338, 56, 26), 44: (264, 338, 56, 26),
}
STRIP = 30  # the named styles' strip below the bottom panel
STRIP_LABELS = {41: (8, 343)}
# The four lists, eight fields, the unit's pair and the two options, and the
# styles' box with the field it types into.
TOOLTIPS = 18
PANE = 40
PANE_MARGIN = 8
LABELS = [(8, 8), (8, 32), (8, 52), (8, 68), (82, 68), (8, 92), (88, 92), (8, 116),
          (128, 116), (136, 8), (136, 60), (136, 84), (8, 140), (8, 160), (8, 208),
          (8, 232), (8, 256), (258, 208), (258, 232), (258, 256)]


# Pixels beside the preview button's caption, both sides together: its
# focus rectangle keeps a few pixels inside the button's edges.
PREVIEW_CAPTION_ROOM = 14


def parse(path):
    states, extra = {}, {}
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "state":
                current = states.setdefault(w[1], {"dpi": int(w[3]), "items": {}})
            elif w[0] == "client":
                current["client"] = (int(w[1]), int(w[2]))
            elif w[0] == "preview-caption-room":
                current["room"] = int(w[1])
            elif w[0] in ("label", "combo", "control", "pane"):
                current["items"][int(w[1])] = (w[0], tuple(int(v) for v in w[2:6]))
            else:
                extra[w[0]] = " ".join(w[1:])
    return states, extra


def scaled(v, dpi):
    return (v * dpi + 48) // 96  # MulDiv's rounding for positive values


def compare(state, base, dpi, errors, name, pane):
    if state["dpi"] != dpi:
        errors.append(f"{name}: laid out at {state['dpi']} DPI, not {dpi}")
    # The preview pane widens the dialog by a square as tall as it is.
    want = (scaled(324 + (336 if pane else 0), dpi), scaled(336 + STRIP, dpi))
    got = state["client"]
    if abs(got[0] - want[0]) > 1 or abs(got[1] - want[1]) > 1:
        errors.append(f"{name}: client area {got}, want {want}")
    for k, (kind, b) in base["items"].items():
        kind_now, r = state["items"][k]
        w = tuple(scaled(v, dpi) for v in b)
        ok = all(abs(r[i] - w[i]) <= 1 for i in (0, 1))
        ok = ok and all(r[i] >= w[i] - 1 if kind == "label" else abs(r[i] - w[i]) <= 1
                        for i in (2, 3))
        if not ok:
            errors.append(f"{name}: {kind} {k} at {r}, want {w}")


def main():
    report, dpi, base_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    states, extra = parse(report)
    base = parse(base_path)[0]["shown"]
    errors = []
    pane = extra.get("pane-shown") == "1"
    if dpi == 96:
        for k, d in DESIGN.items():
            r = base["items"][k][1]
            if any(d[i] is not None and r[i] != d[i] for i in range(4)):
                errors.append(f"96 DPI: control {k} at {r}, designed {d}")
        for k, (x, y) in list(enumerate(LABELS)) + list(STRIP_LABELS.items()):
            r = base["items"][k][1]
            if (r[0], r[1]) != (x, y):
                errors.append(f"96 DPI: label {k} at {r}, designed at {(x, y)}")
    compare(states["shown"], base, dpi, errors, "shown", pane)
    moved = states["moved"]
    compare(moved, base, moved["dpi"], errors, f"moved to {moved['dpi']} DPI", pane)
    # The preview button's caption leaves its focus rectangle clear.
    for name, state in states.items():
        want = scaled(PREVIEW_CAPTION_ROOM, state["dpi"])
        if state.get("room", 0) < want:
            errors.append(f"{name}: the preview button leaves {state.get('room')} pixels "
                          f"beside its caption, want {want}")
    # The pane's sheet lies within its own margin.
    m, side = scaled(PANE_MARGIN, dpi), scaled(336, dpi)
    sheet = tuple(int(v) for v in extra.get("pane-sheet", "0 0 0 0").split())
    if pane and any(abs(a - b) > 1 for a, b in zip(sheet, (m, m, side - 2 * m, side - 2 * m))):
        errors.append(f"pane sheet at {sheet}, want {(m, m, side - 2 * m, side - 2 * m)}")
    if states["back"]["items"] != states["shown"]["items"] or \
            states["back"]["client"] != states["shown"]["client"]:
        errors.append("moved back: the layout differs from the first")
    # Wine ignores the manifest; the program reads its own back.
    if extra.get("dpiAware") != "true/pm" or \
            extra.get("dpiAwareness") != "PerMonitorV2, PerMonitor":
        errors.append(f"manifest declares {extra.get('dpiAware')!r}, "
                      f"{extra.get('dpiAwareness')!r}")
    if extra.get("tooltips") != str(TOOLTIPS):
        errors.append(f"{extra.get('tooltips')} tooltips, want {TOOLTIPS}")
    # Every message and note of the pane, laid out in its font at this DPI,
    # breaks only where it should.
    if int(extra.get("pane-wrap-checked", "0")) == 0:
        errors.append("no message laid out at the pane's width")
    with open(report, encoding="utf-8") as f:
        errors += [line.rstrip("\n") for line in f if line.startswith("pane-wrap-fault ")]
    if extra.get("kept") != "1":
        errors.append("moving between monitors lost what was typed or chosen")
    for e in errors:
        print(e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
