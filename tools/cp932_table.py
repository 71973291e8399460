#!/usr/bin/env python3
"""Writes util/Cp932Table.h, the tables by which the platforms other than
Windows read and write CP932, from the Windows converter's own answers.

    cmake --preset windows && cmake --build build-win --target cp932-answers
    export TARVIK_WINEPREFIX=$PWD/.wineprefix TMPDIR=$PWD/.tmp
    tests/wine/wine-run.sh build-win/cp932-answers.exe > answers.txt
    python3 tools/cp932_table.py answers.txt util/Cp932Table.h

The answers (tools/Cp932Answers.cpp prints them) must fit the way the
decoder and encoder use the tables; where they do not, the script stops and
says which answer does not fit, rather than write a table that would read
some bytes otherwise than Windows.
"""
import sys
import unicodedata

FIRST_TRAIL, LAST_TRAIL = 0x40, 0xFC
# Trail bytes split a row into lines of the table: 0x40, 0x80 and 0xC0 on.
LINE_STARTS = (0x40, 0x80, 0xC0)


def fail(message):
    sys.exit(f"cp932_table.py: {message}")


def read_answers(path):
    leads, singles, pairs, encodings = [], {}, {}, {}
    with open(path, encoding="ascii") as f:
        for line in f:
            kind, key, *values = line.split()
            if kind == "lead":
                leads.append(int(key, 16))
            elif kind == "single":
                singles[int(key, 16)] = [int(v, 16) for v in values]
            elif kind == "pair":
                pairs[int(key, 16)] = [int(v, 16) for v in values]
            elif kind == "encode":
                encodings[int(key, 16)] = bytes(int(v, 16) for v in values)
            else:
                fail(f"an answer of no known kind: {line.strip()}")
    characters = 0x10000 - 0x80 - 0x800  # from U+0080 up, no surrogates
    if len(singles) != 256 or len(pairs) != 256 * len(leads) or len(encodings) != characters:
        fail("the answers are not complete")
    return leads, singles, pairs, encodings


def code_of(encoded):
    """The code a character is written as, or None where it has no form."""
    if encoded == b"?":
        return None
    if len(encoded) not in (1, 2):
        fail(f"a character written as {encoded.hex()}")
    return int.from_bytes(encoded, "big")


def build(leads, singles, pairs, encodings):
    for b in range(0x80):
        if singles[b] != [b]:
            fail(f"byte {b:02X} does not read as itself")
    for b in range(0x80, 0x100):
        if len(singles[b]) != 1:
            fail(f"byte {b:02X} alone reads as {singles[b]}")
    unknown = singles[leads[0]][0]
    for lead in leads:
        if singles[lead] != [unknown]:
            fail(f"lead byte {lead:02X} alone reads as {singles[lead]}")
    rows = []
    for lead in leads:
        row = []
        for trail in range(0x100):
            code = lead << 8 | trail
            answer = pairs[code]
            if trail == 0:
                # A NUL is never a trail byte: the lead byte stands alone.
                if answer != [unknown, 0]:
                    fail(f"{code:04X} reads as {answer}")
                continue
            if len(answer) != 1:
                fail(f"{code:04X} reads as {answer}")
            c = answer[0]
            real = c != unknown or code_of(encodings[c]) == code
            if not FIRST_TRAIL <= trail <= LAST_TRAIL:
                if c != unknown:
                    fail(f"{code:04X} outside the rows reads as {c:04X}")
                continue
            row.append(c if real else 0)
        rows.append(row)
    # The encoder takes each character's first code, the single bytes and then
    # the rows in order, passing over rows that Windows reads but never writes.
    written = {code_of(e) for e in encodings.values()} - {None}
    unwritten = []
    for lead, row in zip(leads, rows):
        codes = {lead << 8 | (FIRST_TRAIL + i) for i, c in enumerate(row) if c}
        if codes and not codes & written:
            unwritten.append(lead)
    first = {}
    for b in range(0x80, 0x100):
        if b not in leads:
            first.setdefault(singles[b][0], b)
    for lead, row in zip(leads, rows):
        if lead in unwritten:
            continue
        for i, c in enumerate(row):
            if c:
                first.setdefault(c, lead << 8 | (FIRST_TRAIL + i))
    for c, encoded in sorted(encodings.items()):
        if first.get(c) != code_of(encoded):
            fail(f"U+{c:04X} is written as {encoded.hex()}, the tables would write {first.get(c)}")
    return unknown, rows, unwritten


def literal_unit(c):
    """One character in a table literal: itself where it is a plain visible
    character that no editor would change, else its escape."""
    if c == 0:
        return "\\0"
    ch = chr(c)
    category = unicodedata.category(ch)
    visible = category[0] in "LNPS" and category != "Co"
    plain = c >= 0xA0 and visible and unicodedata.normalize("NFC", ch) == ch
    return ch if plain else f"\\u{c:04X}"


def literal(units):
    return 'u"' + "".join(literal_unit(c) for c in units) + '"'


def write(out, leads, singles, unknown, rows, unwritten):
    def hexes(bs):
        # Sixteen to a line.
        lines = [", ".join(f"0x{b:02X}" for b in bs[i : i + 16]) for i in range(0, len(bs), 16)]
        return "\n    ".join(lines) if len(lines) == 1 else "\n    " + ",\n    ".join(lines) + "\n"

    out.write(
        "// Generated by tools/cp932_table.py from the Windows converter's answers\n"
        "// (tools/Cp932Answers.cpp); do not edit.\n"
        "// clang-format off\n"
        "#pragma once\n\n"
        "#include <string_view>\n\n"
        "namespace tarvik::cp932 {\n\n"
        "using std::literals::string_view_literals::operator\"\"sv;\n\n"
        "// What a lead byte reads as alone (at the end, or before a NUL), and what\n"
        "// two bytes that are no character read as.\n"
        f"inline constexpr char16_t kUnknown = u'\\u{unknown:04X}';\n\n"
        "// The bytes that begin a two-byte character, in order; each has a row.\n"
        f"inline constexpr unsigned char kLeadBytes[] = {{{hexes(leads)}}};\n\n"
        "// Rows that Windows reads but never writes: their characters are written\n"
        "// with their codes in other rows.\n"
        f"inline constexpr unsigned char kUnwrittenLeads[] = {{{hexes(unwritten)}}};\n\n"
        "// The trail bytes of a row; any other trail byte makes no character.\n"
        f"inline constexpr unsigned char kFirstTrail = 0x{FIRST_TRAIL:02X};\n"
        f"inline constexpr unsigned char kLastTrail = 0x{LAST_TRAIL:02X};\n\n"
        "// What each byte from 0x80 up reads as alone.\n"
        "inline constexpr std::u16string_view kSingles =\n"
    )
    high = [singles[b][0] for b in range(0x80, 0x100)]
    out.write("    " + literal(high[:0x40]) + "\n    " + literal(high[0x40:]) + "sv;\n\n")
    out.write(
        "// Each lead byte's row: what it reads as with each trail byte in turn,\n"
        "// \\0 where the two bytes are no character; empty where none is.\n"
        "inline constexpr std::u16string_view kRows[] = {\n"
    )
    for lead, row in zip(leads, rows):
        if not any(row):
            out.write(f"    {{}},  // 0x{lead:02X}, no characters\n")
            continue
        out.write(f"    // 0x{lead:02X}\n")
        bounds = [s - FIRST_TRAIL for s in LINE_STARTS] + [len(row)]
        lines = [literal(row[a:b]) for a, b in zip(bounds, bounds[1:])]
        out.write("    " + "\n    ".join(lines) + "sv,\n")
    out.write("};\n\n}  // namespace tarvik::cp932\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: cp932_table.py ANSWERS OUTPUT")
    leads, singles, pairs, encodings = read_answers(sys.argv[1])
    unknown, rows, unwritten = build(leads, singles, pairs, encodings)
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        write(out, leads, singles, unknown, rows, unwritten)


if __name__ == "__main__":
    main()
