#!/usr/bin/env python3
"""Every code block of the library walk-through is a piece of an example that
the tests build: each fenced block follows a "<!-- from FILE -->" line and
its lines stand, in a row and unchanged, in FILE.

    check_library_doc.py DOC.md ROOT
"""
import re
import sys


def main():
    doc, root = sys.argv[1], sys.argv[2]
    text = open(doc, encoding="utf-8").read()
    errors = []
    blocks = 0
    for m in re.finditer(r"^```[^\n]*\n(.*?)^```\s*$", text, re.S | re.M):
        blocks += 1
        before = text[: m.start()].rstrip().splitlines()
        marker = re.fullmatch(r"<!-- from (\S+) -->", before[-1] if before else "")
        line = text[: m.start()].count("\n") + 1
        if not marker:
            errors.append(f"{doc}:{line}: a code block without its source file")
            continue
        block = m.group(1).splitlines()
        source = open(f"{root}/{marker.group(1)}", encoding="utf-8").read().splitlines()
        if not any(source[i : i + len(block)] == block for i in range(len(source))):
            errors.append(f"{doc}:{line}: the block is not a piece of {marker.group(1)}")
    if blocks == 0:
        errors.append(f"{doc}: no code blocks")
    prose = re.sub(r"^```.*?^```\s*$", "", text, flags=re.S | re.M)
    if re.search(r"\n\n(    |\t)\S", prose):
        errors.append(f"{doc}: an indented code block, which no test compiles")
    for e in errors:
        print(e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
