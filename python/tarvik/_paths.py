"""Paths as the user gives them (str, bytes or os.PathLike) reaching the
file system as the same name: on POSIX the bytes os.fsencode makes of them,
on Windows the UTF-16 of their str."""
from __future__ import annotations

import builtins
import ctypes
import functools
import os
import stat
import sys
import tempfile
from typing import Any, Optional, Union

from ._native import lib

PathArg = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

WINDOWS = sys.platform == "win32"


def fspath(path: Any) -> Union[str, bytes]:
    if not isinstance(path, (str, bytes)) and not hasattr(type(path), "__fspath__"):
        raise TypeError(f"a path must be a str, bytes or os.PathLike, not {type(path).__name__}")
    p: Union[str, bytes] = os.fspath(path)
    if (isinstance(p, bytes) and b"\0" in p) or (isinstance(p, str) and "\0" in p):
        raise ValueError("a path holds a NUL character")
    return p


def utf16(path: Union[str, bytes]) -> Any:
    """A path for the library's _w functions: NUL-ended UTF-16 units."""
    data = os.fsdecode(path).encode("utf-16-le", "surrogatepass") + b"\0\0"
    return ctypes.cast((ctypes.c_uint16 * (len(data) // 2)).from_buffer_copy(data),
                       ctypes.POINTER(ctypes.c_uint16))


@functools.lru_cache(maxsize=None)
def library_takes_bytes() -> bool:
    """Whether the library beside the package reaches a name that is not
    UTF-8 as its bytes; a library that reads paths as UTF-8 would reach
    another name instead, so such a path is refused. Asked once, on a file
    of its own."""
    try:
        with tempfile.TemporaryDirectory() as folder:
            probe = os.path.join(os.fsencode(folder), b"probe-\xff")
            with builtins.open(probe, "wb") as f:
                f.write(b"hp1 0 0\r\n")
            handle = lib.tarvik_new()
            try:
                return bool(lib.tarvik_open(handle, probe) == 0)
            finally:
                lib.tarvik_free(handle)
    except OSError:
        return False


def posix_bytes(path: Union[str, bytes]) -> Optional[bytes]:
    """The path's bytes, or None when the library cannot reach them."""
    raw = os.fsencode(path)
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError:
        if not library_takes_bytes():
            return None
    return raw


def not_a_file(path: Union[str, bytes]) -> Optional[str]:
    """What stands at `path` when it is there but is no regular file:
    "a folder", "a FIFO", "a device", "a socket"; None otherwise. Asked
    without opening it, as opening a FIFO would wait for a writer."""
    try:
        mode = os.stat(path).st_mode
    except (OSError, ValueError):
        return None
    if stat.S_ISREG(mode):
        return None
    if stat.S_ISDIR(mode):
        return "a folder"
    if stat.S_ISFIFO(mode):
        return "a FIFO"
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return "a device"
    if stat.S_ISSOCK(mode):
        return "a socket"
    return "no regular file"
