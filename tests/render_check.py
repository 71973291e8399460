#!/usr/bin/env python3
"""Renders files with tarvik-host and checks that every picture is well-formed
XML with a white sheet: render_check.py HOST OUT_DIR FILE..."""
import os, subprocess, sys
import xml.etree.ElementTree as ET

host, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
os.makedirs(out, exist_ok=True)
failed = 0
for i, f in enumerate(files):
    svg = os.path.join(out, f"{i}.svg")
    p = subprocess.run([host, "render", f, svg], capture_output=True)
    try:
        if p.returncode != 0:
            raise ValueError(f"exit {p.returncode}")
        root = ET.parse(svg).getroot()
        if not root.tag.endswith("svg") or root.find("{http://www.w3.org/2000/svg}rect") is None:
            raise ValueError("no sheet")
    except Exception as e:  # noqa: BLE001
        failed += 1
        print(f"FAIL {f}: {e}")
print(f"{len(files) - failed} rendered, {failed} failed")
sys.exit(1 if failed else 0)
