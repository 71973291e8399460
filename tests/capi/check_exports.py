#!/usr/bin/env python3
"""The shared library exports the names its C header declares, and nothing
else; a Windows DLL needs no DLL beyond the system's. A 32-bit DLL's
functions are stdcall: its list of decorated names beside it (tarvik.def, from
which its import library is made) gives each the bytes of arguments the
header's declaration takes, which the callee pops.

    check_exports.py LIBRARY HEADER
"""
import os
import re
import subprocess
import sys

# The tools' own words, whatever the caller's language.
ENV = dict(os.environ, LC_ALL="C", LANGUAGE="C")

SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "shell32.dll",
               "ole32.dll", "ws2_32.dll"}


def exported(library):
    if library.endswith(".dll"):
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", library], check=True,
                              capture_output=True, text=True, env=ENV).stdout
        table = dump.split("[Ordinal/Name Pointer] Table", 1)[1].split("\n\n", 1)[0]
        names = set(re.findall(r"\]\s+(\S+)\s*$", table, re.M))
        dlls = {d.lower() for d in re.findall(r"DLL Name: (\S+)", dump)}
        return names, dlls
    dump = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                          capture_output=True, text=True, env=ENV).stdout
    return {line.split()[-1] for line in dump.splitlines() if line.strip()}, set()


# Bytes on a 32-bit stack: doubles take 8, every other argument 4.
def argument_bytes(params):
    params = " ".join(params.split())
    if params in ("", "void"):
        return 0
    return sum(4 if "*" in p else 8 if p.split()[0] == "double" else 4
               for p in params.split(","))


def decoration_errors(library, header_text):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-f", library], check=True,
                          capture_output=True, text=True, env=ENV).stdout
    if "pei-i386" not in dump:
        return []
    want = {name: argument_bytes(params) for name, params in
            re.findall(r"TARVIK_CALL\s+(tarvik_\w+)\s*\(([^)]*)\)", header_text)}
    listed = dict(re.findall(r"^\s+(tarvik_\w+)@(\d+)\s+@\d+\s*$",
                             open(os.path.join(os.path.dirname(library), "tarvik.def")).read(),
                             re.M))
    errors = [f"not stdcall in tarvik.def: {n}" for n in sorted(set(want) - set(listed))]
    errors += [f"{n} pops {listed[n]} bytes, its declaration takes {b}"
               for n, b in sorted(want.items()) if n in listed and int(listed[n]) != b]
    return errors


def main():
    library, header = sys.argv[1], sys.argv[2]
    header_text = open(header).read()
    declared = set(re.findall(r"TARVIK_CALL\s+(tarvik_\w+)\s*\(", header_text))
    names, dlls = exported(library)
    errors = []
    if library.endswith(".dll"):
        errors += decoration_errors(library, header_text)
    if names != declared:
        errors += [f"exported but not declared: {n}" for n in sorted(names - declared)]
        errors += [f"declared but not exported: {n}" for n in sorted(declared - names)]
    errors += [f"needs {d}, not a system DLL" for d in sorted(dlls - SYSTEM_DLLS)]
    for e in errors:
        print(e)
    print(f"{len(names)} names exported, {len(declared)} declared")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
