#!/usr/bin/env python3
"""Reading a large host file from Python against the library's own reading
of it, in one process:

  - the library's reading alone (tarvik_open, called straight through ctypes);
  - tarvik.open and the sum of every line's x1 through the NumPy view;
  - tarvik.open and the same sum through plain records.

The first two interleaved, the median of 9 each; the third once.

    python-read.py BUILD_PYTHON_DIR FILE...
"""
import ctypes
import statistics
import sys
import time

sys.path.insert(0, sys.argv[1])
import numpy  # noqa: E402,F401  (imported before any timing)

import tarvik  # noqa: E402
from tarvik._native import lib  # noqa: E402

RUNS = 9


def library_alone(path):
    handle = lib.tarvik_new()
    start = time.perf_counter()
    lib.tarvik_open(handle, path.encode())
    took = time.perf_counter() - start
    lib.tarvik_free(handle)
    return took


def through_numpy(path):
    start = time.perf_counter()
    with tarvik.open(path) as jw:
        total = jw.lines.array["x1"].sum()
        took = time.perf_counter() - start
    return took, total


def through_records(path):
    start = time.perf_counter()
    with tarvik.open(path) as jw:
        total = sum(r.x1 for r in jw.lines)
        took = time.perf_counter() - start
        count = len(jw.lines)
    return took, total, count


print("| file | lines | library alone | open + NumPy sum | × | open + records sum | × |")
print("|---|---|---|---|---|---|---|")
for path in sys.argv[2:]:
    alone, view, records = [], [], []
    for _ in range(RUNS):
        alone.append(library_alone(path))
        t, s1 = through_numpy(path)
        view.append(t)
    t, s2, count = through_records(path)
    records.append(t)
    assert abs(s1 - s2) <= 1e-6 * max(1.0, abs(s2)), (s1, s2)
    a, v, r = statistics.median(alone), statistics.median(view), statistics.median(records)
    print(f"| {path.rsplit('/', 1)[-1]} | {count} | {a * 1e3:.1f} ms | {v * 1e3:.1f} ms | "
          f"{v / a:.2f}× | {r * 1e3:.1f} ms | {r / a:.2f}× |")
