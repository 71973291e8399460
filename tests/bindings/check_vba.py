#!/usr/bin/env python3
"""Tarvik.bas as VBA reads it: no VBA runs here, so its Types are laid out
by VBA's rules for each of its three branches (64-bit VBA, 32-bit VBA 7,
VB6), every member at the sum of the ones before it and naturally aligned
there, so that VBA inserts nothing of its own, and those offsets are
asserted against the header by the C compiler of the same Windows (x64 and
i686). Each Declare takes, argument by argument, what the header's function
takes: a value of the same width, or a reference for a pointer.

    check_vba.py ROOT WORK
"""
import os
import re
import shutil
import subprocess
import sys

ROOT, WORK = (os.path.abspath(a) for a in sys.argv[1:3])
sys.path.insert(0, os.path.join(ROOT, "tools"))
import bindings  # noqa: E402  (the generator's own reading of the header)

with open(os.path.join(ROOT, bindings.HEADER), encoding="utf-8") as f:
    API = bindings.parse(f.read())

# Each branch: its pointer width and the compiler of the Windows it runs on.
BRANCHES = {"#If Win64 Then": ("64-bit VBA", 8, "x86_64-w64-mingw32-gcc"),
            "#ElseIf VBA7 Then": ("32-bit VBA 7", 4, "i686-w64-mingw32-gcc"),
            "#Else": ("VB6", 4, "i686-w64-mingw32-gcc")}
errors = []


def branches(lines):
    """The lines of each branch of the first #If Win64 block."""
    parts, current = {}, None
    for line in lines:
        if line in BRANCHES and (current or line == "#If Win64 Then"):
            current = line
            parts[current] = []
        elif line == "#End If" and current:
            break
        elif current:
            parts[current].append(line)
    return parts


def layout(lines, pointer, branch):
    """Each Type's members with their offsets, its size and its alignment."""
    scalar = {"Long": 4, "Double": 8, "LongPtr": pointer}
    types, name = {}, None
    for line in lines:
        line = line.split("'")[0].strip()
        if line.startswith("Public Type "):
            name, members, at, align = line.split()[2], [], 0, 1
        elif line == "End Type":
            if at % align:
                errors.append(f"{branch}: {name} is {at} bytes, not a whole number of {align}")
            types[name] = (members, at, align)
            name = None
        elif name and line:
            m = re.fullmatch(r"(\w+)(?:\(0 To (\d+)\))? As (\w+)", line)
            member, count, kind = m.group(1), int(m.group(2) or 0) + 1, m.group(3)
            size, a = (scalar[kind], scalar[kind]) if kind in scalar else types[kind][1:]
            if at % a:
                errors.append(f"{branch}: {name}.{member} at {at}, which VBA would align to {a}")
            members.append((member, at))
            at += size * count
            align = max(align, a)
    return types


def declares(lines):
    found = {}
    for line in lines:
        m = re.match(r'Public Declare (?:PtrSafe )?(?:Function|Sub) (\w+) Lib "tarvik.dll" '
                     r"\((.*?)\)", line)
        if m:
            found[m.group(1)] = [a.split() for a in m.group(2).split(", ")] if m.group(2) else []
    return found


def filled(ctype):
    """Whether the library writes what the pointer points to, so that VBA
    passes a variable by reference: a count, a record, a pointer given back;
    not the handle, nor a text buffer (passed as its address)."""
    if not ctype.endswith("*"):
        return False
    pointee = ctype[:-1]
    if pointee.endswith("*"):
        return True
    return not pointee.startswith("const") and pointee not in API.opaque and pointee != "char"


def width(ctype, pointer):
    if ctype.endswith("*") or ctype == "size_t":
        return pointer
    return 8 if ctype == "double" else 4  # int32_t and the enumerations


def main():
    os.makedirs(WORK, exist_ok=True)
    with open(os.path.join(ROOT, "bindings/vba/Tarvik.bas"), encoding="utf-8", newline="") as f:
        text = f.read()
    if text.count("\n") != text.count("\r\n"):
        errors.append("Tarvik.bas: not CR LF throughout, as the VBA editor imports it")
    parts = branches(text.split("\r\n"))
    if set(parts) != set(BRANCHES):
        errors.append(f"Tarvik.bas: branches {sorted(parts)}")
    for head, lines in parts.items():
        branch, pointer, compiler = BRANCHES[head]
        vba_width = {"Long": 4, "Double": 8, "LongPtr": pointer}
        for fn in API.functions:
            args = declares(lines).get(fn.name)
            if args is None or len(args) != len(fn.params):
                errors.append(f"{branch}: {fn.name} is not declared with its "
                              f"{len(fn.params)} arguments")
                continue
            for (how, name, _, kind), p in zip(args, fn.params):
                by_reference = how == "ByRef"
                if by_reference != filled(p.ctype):
                    errors.append(f"{branch}: {fn.name}'s {name} is {how}, the header's {p.ctype}")
                elif not by_reference and vba_width.get(kind) != width(p.ctype, pointer):
                    errors.append(f"{branch}: {fn.name}'s {name} As {kind}, the header's {p.ctype}")
        asserts = ["#include <stddef.h>", "#include <tarvik/tarvik.h>"]
        for name, (members, size, _) in layout(lines, pointer, branch).items():
            asserts.append(f'_Static_assert(sizeof({name}) == {size}, '
                           f'"{branch}: {name} is {size} bytes");')
            asserts += [f'_Static_assert(offsetof({name}, {m}) == {at}, '
                        f'"{branch}: {name}.{m} at {at}");'
                        for m, at in members if not re.fullmatch(r"pad\d+", m)]
        if not shutil.which(compiler):
            errors.append(f"{compiler} is missing: the layout of {branch} goes unchecked")
            continue
        source = os.path.join(WORK, f"vba-{pointer}-{branch.split()[0]}.c")
        with open(source, "w", encoding="utf-8") as f:
            f.write("\n".join(asserts) + "\n")
        done = subprocess.run([compiler, "-std=c11", "-fsyntax-only",
                               "-I" + os.path.join(ROOT, "include"), source],
                              capture_output=True, text=True)
        if done.returncode:
            errors.extend([line for line in done.stderr.splitlines() if "error" in line][:20])
    for e in errors:
        print(e)
    print(f"Tarvik.bas: {len(parts)} branches, {len(API.structs)} Types and {len(API.functions)} "
          f"Declares each, {'not ' if errors else ''}as the header lays them out")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
