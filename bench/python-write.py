#!/usr/bin/env python3
"""Writing many lines from Python: one answer.line() per line against
answer.lines() over the same rows (a NumPy array, and a list of tuples),
each giving the same bytes; the median of 5 runs each.

    python-write.py BUILD_PYTHON_DIR [LINES]
"""
import statistics
import sys
import time

sys.path.insert(0, sys.argv[1])
import numpy  # noqa: E402

import tarvik  # noqa: E402

RUNS = 5
count = int(sys.argv[2]) if len(sys.argv) > 2 else 666_000
table = numpy.random.default_rng(1).uniform(-1e4, 1e4, (count, 4)).round(3)
rows = [tuple(r) for r in table.tolist()]


def one_by_one(answer):
    line = answer.line
    for x1, y1, x2, y2 in rows:
        line(x1, y1, x2, y2)


def timed(write):
    times, answer = [], b""
    for _ in range(RUNS):
        with tarvik.read(b"hp1 0 0\r\n") as jw:
            start = time.perf_counter()
            write(jw.answer)
            times.append(time.perf_counter() - start)
            answer = jw.answer.bytes
    return statistics.median(times), answer


each, want = timed(one_by_one)
print(f"{count} lines, answer.line() each:        {each:7.3f} s")
for name, write in (("answer.lines(array)", lambda a: a.lines(table)),
                    ("answer.lines(list of tuples)", lambda a: a.lines(rows))):
    took, got = timed(write)
    assert got == want, f"{name} writes other bytes"
    print(f"{count} lines, {name + ':':29} {took:7.3f} s  ({each / took:5.1f}x)")
