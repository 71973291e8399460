"""The records the package hands out, declared for type checkers: one named
tuple per C struct, with the struct's field names. The C structs (from the
header) stay the one source: `bind` pairs each tuple with its struct and
refuses, at import, any field that differs in name or kind."""
from __future__ import annotations

import ctypes
from typing import Any, Dict, NamedTuple, Tuple, Type, get_type_hints


class Attr(NamedTuple):
    """An entity's attributes."""
    IPNo: int
    LGrp: int
    Lay: int
    Col: int
    Ltp: int
    Wid: int
    Attr: int


class Entry(NamedTuple):
    """One entry of the selection's index: the kind and the place in that kind's records."""
    yn: int
    no: int


class Line(NamedTuple):
    att: Attr
    CrvNo: int
    x1: float
    y1: float
    x2: float
    y2: float


class Circle(NamedTuple):
    att: Attr
    cx: float
    cy: float
    cr: float


class Arc(NamedTuple):
    att: Attr
    cx: float
    cy: float
    cr: float
    sa: float
    ea: float
    he: float
    ka: float


class Point(NamedTuple):
    att: Attr
    px: float
    py: float


class Mark(NamedTuple):
    att: Attr
    px: float
    py: float
    bai: float
    ang: float
    cod: int


class Solid2(NamedTuple):
    att: Attr
    Color: int
    x1: float
    y1: float
    x2: float
    y2: float


class Solid3(NamedTuple):
    att: Attr
    Color: int
    x1: float
    y1: float
    x2: float
    y2: float
    x3: float
    y3: float


class Solid4(NamedTuple):
    att: Attr
    Color: int
    x1: float
    y1: float
    x2: float
    y2: float
    x3: float
    y3: float
    x4: float
    y4: float


class SolidC(NamedTuple):
    att: Attr
    Color: int
    cx: float
    cy: float
    cr: float
    he: float
    ka: float
    sa: float
    da: float
    fl: int


class SolidD(NamedTuple):
    att: Attr
    Color: int
    cx: float
    cy: float
    cr: float
    he: float
    ka: float
    sa: float
    da: float
    ri: float


class Text(NamedTuple):
    att: Attr
    no: int
    cc: int
    cn: int
    mw: float
    mh: float
    md: float
    x1: float
    y1: float
    x2: float
    y2: float
    fo: str
    st: str


class Dim(NamedTuple):
    att: Attr
    lin: Line
    txt: Text


class Block(NamedTuple):
    att: Attr
    px: float
    py: float
    nam: str


def _is_integer(ctype: Any) -> bool:
    return getattr(ctype, "_type_", None) in tuple("bBhHiIlLqQ")


def _is_real(ctype: Any) -> bool:
    return getattr(ctype, "_type_", None) in ("f", "d")


def _is_text(ctype: Any) -> bool:
    return ctype is ctypes.c_char_p


def bind(record: Type[Any], struct: Type[ctypes.Structure],
         bound: Dict[type, type]) -> None:
    """Pairs `record` with `struct` (and their nested records) in `bound`;
    raises TypeError when their fields differ."""
    fields: Tuple[Tuple[str, Any], ...] = tuple(struct._fields_)  # type: ignore[arg-type]
    hints = get_type_hints(record)
    names = tuple(n for n, _ in fields)
    if names != record._fields:
        raise TypeError(f"the record {record.__name__} has the fields {record._fields}, "
                        f"its C struct {names}")
    for name, ctype in fields:
        hint = hints[name]
        if isinstance(ctype, type) and issubclass(ctype, ctypes.Structure):
            bind(hint, ctype, bound)
            continue
        kind = int if _is_integer(ctype) else float if _is_real(ctype) else \
            str if _is_text(ctype) else None
        if kind is not hint:
            raise TypeError(f"{record.__name__}.{name} is declared {hint}, "
                            f"its C field {ctype}")
    bound[struct] = record


#: The record of each kind, in the order of the kinds' codes (1 to 15).
BY_KIND: Tuple[type, ...] = (Line, Circle, Arc, Text, Point, Mark, Dim, Block, Solid2, Solid3,
                              Solid4, SolidC, SolidC, SolidD, SolidD)
