"""Paths as the user gives them (str, bytes or os.PathLike) reaching the
file system as the same name: on POSIX the bytes os.fsencode makes of them,
on Windows the UTF-16 of their str."""
from __future__ import annotations

import ctypes
import os
import sys
from typing import Any, Union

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


def posix_bytes(path: Union[str, bytes]) -> bytes:
    """The path's bytes, which the library hands to the file system as they are."""
    return os.fsencode(path)
