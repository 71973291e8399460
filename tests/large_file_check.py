"""Reads a generated host file of several pieces (so that the reader takes its
second thread) through the stand-in host, re-emits it with its polylines and
dumps it: every entity of the file is in the answer. The ThreadSanitizer
build runs it too."""
import json
import pathlib
import subprocess
import sys

host, work = sys.argv[1], pathlib.Path(sys.argv[2])
work.mkdir(parents=True, exist_ok=True)

lines = ["hcw 3 3 3 3 3 3 3 3 3 3", "hp1 0 0", "hp2 100 0", "hp3 150 20"]
for k in range(60000):
    f = f"{k / 7.0:.15g}"
    lines.append(f"lg{k % 16:X}")
    lines.append(f"{f} -{k} 1 {f}")
    lines.append(f"ci {k} 2 {k + 1}")
    if k % 5 == 0:
        lines.append(f'ch {f} 1 1 0 "\u56f3{k}')
    if k % 11 == 0:
        lines += ["pl", f"0 0 {f} 1", f"{f} 1 2 2", "#"]
text = "\r\n".join(lines) + "\r\n"
big = work / "big.txt"
big.write_bytes(b"\xef\xbb\xbf" + text.encode("utf-8"))
assert big.stat().st_size > 3 << 18, "the file spans several pieces"

answer = work / "answer.txt"
subprocess.run([host, "reemit", str(big), str(answer), "--polylines"], check=True)
dump = subprocess.run([host, "dump", str(big)], check=True, capture_output=True).stdout
got = answer.read_bytes().decode("utf-8-sig").split("\r\n")
want_circles = sum(1 for l in lines if l.startswith("ci "))
assert sum(1 for l in got if l.startswith("ci ")) == want_circles, "every circle re-emitted"
assert sum(1 for l in got if l.startswith("ch ")) == 12000, "every text re-emitted"
assert got.count("pl") == got.count("#") == 60000 // 11 + 1, "every polyline"
store = json.loads(dump)
assert len(store["EntCirc"]) == want_circles and len(store["EntText"]) == 12000, "the dump is whole"
print("large file: 1 passed, 0 failed")
