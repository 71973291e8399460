"""The C interface of the Tarvik library, declared for ctypes: the shared
library beside this package, with each function's argument and result types
and the structs as the header lays them out (from _capi, which
tools/bindings.py makes from the header)."""
from __future__ import annotations

import ctypes
import os
import sys

from typing import Tuple, Type

from . import _capi
from ._capi import (Arc, Attr, Block, Circle, Dim, Entry, Header, Line, Mark, PickedPoint,
                    Point, Solid2, Solid3, Solid4, SolidC, SolidD, Text, TextKind)

__all__ = ["lib", "KINDS", "Arc", "Attr", "Block", "Circle", "Dim", "Entry", "Header", "Line",
           "Mark", "PickedPoint", "Point", "Solid2", "Solid3", "Solid4", "SolidC", "SolidD",
           "Text", "TextKind"]


def _library_path() -> str:
    name = "tarvik.dll" if sys.platform == "win32" else "libtarvik.so"
    return os.environ.get("TARVIK_LIBRARY") or os.path.join(os.path.dirname(__file__), name)


lib = ctypes.CDLL(_library_path())
_capi.declare(lib)

# Each kind: its name, its getter and its struct, in code order.
KINDS: Tuple[Tuple[str, str, Type[ctypes.Structure]], ...] = tuple((getter[len("tarvik_"):], getter, struct) for _, getter, struct in _capi.KINDS)
