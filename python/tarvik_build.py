"""The package's wheel, made with the standard library alone: the package's
files with the native library inside, tagged py3-none-PLATFORM, the
platform read from the library itself. The same files give the same bytes:
fixed times, a fixed order, fixed modes.

    python3 tarvik_build.py OUT_DIR [--platform TAG]

It is also the package's build backend (pyproject.toml), so that
`pip install ./python` needs nothing but pip, offline, on any Python from
3.9 on."""
from __future__ import annotations

import base64
import hashlib
import os
import re
import struct
import sys
import time
import zipfile
from typing import Any, Dict, List, Optional, Tuple

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "tarvik"
LIBRARIES = ("libtarvik.so", "tarvik.dll")
# 1980-01-01, the first time a zip entry can hold, unless SOURCE_DATE_EPOCH says another.
EARLIEST = (1980, 1, 1, 0, 0, 0)


def version() -> str:
    with open(os.path.join(HERE, "pyproject.toml"), encoding="utf-8") as f:
        found = re.search(r'^version\s*=\s*"([^"]+)"', f.read(), re.M)
    if not found:
        raise SystemExit("no version in pyproject.toml")
    return found.group(1)


def platform_of(library: str) -> str:
    """The wheel's platform tag for a native library, from its header."""
    with open(library, "rb") as f:
        head = f.read(4096)
    if head[:4] == b"\x7fELF":
        machine = struct.unpack_from("<H", head, 18)[0]
        arch = {0x3E: "x86_64", 0xB7: "aarch64", 0x03: "i686"}.get(machine)
        if arch:
            return f"linux_{arch}"
    elif head[:2] == b"MZ":
        pe = struct.unpack_from("<I", head, 0x3C)[0]
        machine = struct.unpack_from("<H", head, pe + 4)[0]
        tag = {0x8664: "win_amd64", 0x14C: "win32", 0xAA64: "win_arm64"}.get(machine)
        if tag:
            return tag
    raise SystemExit(f"{library}: not a library this wheel knows the platform of")


def _timestamp() -> Tuple[int, int, int, int, int, int]:
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        return EARLIEST
    t = time.gmtime(max(int(epoch), 315532800))
    return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec)


def _files(package: str) -> List[Tuple[str, str]]:
    """(name in the wheel, file) for the package's files, in a fixed order."""
    out = []
    for folder, dirs, names in os.walk(package):
        dirs[:] = sorted(d for d in dirs if d != "__pycache__")
        for name in sorted(names):
            if name.endswith((".pyc", ".pyo")):
                continue
            path = os.path.join(folder, name)
            out.append((os.path.relpath(path, os.path.dirname(package)).replace(os.sep, "/"),
                        path))
    return sorted(out)


def _metadata(v: str) -> str:
    with open(os.path.join(HERE, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    return (f"Metadata-Version: 2.1\nName: {NAME}\nVersion: {v}\n"
            "Summary: The host's exchange file read and written from Python, through the "
            "Tarvik library\n"
            "License: MIT\nRequires-Python: >=3.9\nProvides-Extra: numpy\n"
            'Requires-Dist: numpy; extra == "numpy"\n'
            "Description-Content-Type: text/markdown\n\n" + readme)


def build(out_dir: str, platform: Optional[str] = None, package: Optional[str] = None) -> str:
    """Writes the wheel into `out_dir`; returns its file name."""
    package = package or os.path.join(HERE, NAME)
    libraries = [os.path.join(package, n) for n in LIBRARIES
                 if os.path.exists(os.path.join(package, n))]
    if len(libraries) != 1:
        raise SystemExit(f"{package}: the package holds no native library (or more than one); "
                         f"build the library first")
    tag = platform or platform_of(libraries[0])
    v = version()
    info = f"{NAME}-{v}.dist-info"
    wheel_name = f"{NAME}-{v}-py3-none-{tag}.whl"
    entries: List[Tuple[str, bytes]] = []
    for name, path in _files(package):
        with open(path, "rb") as f:
            entries.append((name, f.read()))
    entries.append((f"{info}/METADATA", _metadata(v).encode("utf-8")))
    entries.append((f"{info}/WHEEL", (f"Wheel-Version: 1.0\nGenerator: tarvik_build\n"
                                      f"Root-Is-Purelib: false\nTag: py3-none-{tag}\n").encode()))
    entries.append((f"{info}/top_level.txt", f"{NAME}\n".encode()))
    record = "".join(f"{name},sha256={_digest(data)},{len(data)}\n" for name, data in entries)
    entries.append((f"{info}/RECORD", (record + f"{info}/RECORD,,\n").encode()))
    os.makedirs(out_dir, exist_ok=True)
    target = os.path.join(out_dir, wheel_name)
    when = _timestamp()
    with zipfile.ZipFile(target + ".part", "w") as z:
        for name, data in entries:
            entry = zipfile.ZipInfo(name, date_time=when)
            entry.compress_type = zipfile.ZIP_DEFLATED
            executable = name.endswith(LIBRARIES)
            entry.external_attr = (0o100755 if executable else 0o100644) << 16
            entry.create_system = 3  # the modes are POSIX's, whoever builds it
            z.writestr(entry, data, compresslevel=9)
    os.replace(target + ".part", target)
    return wheel_name


def _digest(data: bytes) -> str:
    return base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()


# --- the build backend's hooks (PEP 517)

def build_wheel(wheel_directory: str, config_settings: Optional[Dict[str, Any]] = None,
                metadata_directory: Optional[str] = None) -> str:
    return build(wheel_directory)


def get_requires_for_build_wheel(config_settings: Optional[Dict[str, Any]] = None) -> List[str]:
    return []


def main(argv: List[str]) -> int:
    args = list(argv)
    platform = None
    if "--platform" in args:
        at = args.index("--platform")
        platform = args[at + 1]
        del args[at:at + 2]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    print(os.path.join(args[0], build(args[0], platform)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
