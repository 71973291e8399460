"""Tarvik: the host's exchange file (JWC_TEMP.TXT) read and written from
Python, with the same bytes as the C++ library.

    import tarvik

    with tarvik.open(tarvik.temp_file()) as jw:
        x1, y1 = jw.picked_points[0]
        answer = jw.answer
        answer.init()
        answer.circle(x=x1, y=y1, r=5)
        answer.save()

Entities come by kind as read-only sequences of small records
(``jw.lines[0].x1``), in the host's order through ``jw.selection()``, and
as NumPy arrays without copying when NumPy is installed
(``jw.lines.array["x1"].sum()``). ``tarvik.open`` is not among the names
``from tarvik import *`` takes, so that it never hides the built-in.
"""
from __future__ import annotations

import array as _array
import ctypes
import enum
import itertools
import os
import sys
from typing import Any, Dict, Generic, Iterator, List, Optional, Sequence, Tuple, TypeVar, Union

from . import _capi, _checks, _native, _paths, _selection
from ._native import lib
from ._paths import PathArg
from ._records import (Arc, Attr, Block, Circle, Dim, Entry, Line, Mark, Point, Solid2, Solid3,
                       Solid4, SolidC, SolidD, Text)
from ._selection import CHUNK, EVERY_CHANGE, Handle, KindRecords, Records

__all__ = [
    "ABI_VERSION", "TEMP_FILE_NAME", "TarvikError", "Exchange", "Answer", "Records", "Kind",
    "Status", "Record", "Attr", "Entry", "Line", "Circle", "Arc", "Text", "Point", "Mark", "Dim",
    "Block", "Solid2", "Solid3", "Solid4", "SolidC", "SolidD", "read", "program_folder",
    "temp_file", "version", "float_text",
]

ABI_VERSION = 1
if lib.tarvik_version() != ABI_VERSION:
    raise ImportError(f"the Tarvik library beside this package has interface "
                      f"{lib.tarvik_version()}, not {ABI_VERSION}")

#: The exchange file's name, "JWC_TEMP.TXT".
TEMP_FILE_NAME: str = lib.tarvik_temp_file_name().decode()


class Kind(enum.IntEnum):
    """An entity's kind, as the index gives it (Entry.yn)."""
    LINE = 1
    CIRCLE = 2
    ARC = 3
    TEXT = 4
    POINT = 5
    MARK = 6
    DIM = 7
    BLOCK = 8
    SOLID2 = 9
    SOLID3 = 10
    SOLID4 = 11
    SOLID_C = 12
    SOLID_E = 13
    SOLID_O = 14
    SOLID_G = 15


class Status(enum.IntEnum):
    """How a call into the library went (TarvikError.status)."""
    OK = 0
    NO_FILE = 1
    UNREADABLE = 2
    TOO_LARGE = 3
    OUT_OF_MEMORY = 4
    BAD_ARGUMENT = 5
    WRITE_FAILED = 6


# The header's own tables, as the declarations carry them.
if {"TARVIK_" + k.name: k.value for k in Kind} != _capi.TARVIK_KIND or \
        {"TARVIK_" + s.name: s.value for s in Status} != _capi.TARVIK_STATUS or \
        len(_native.KINDS) != len(Kind):
    raise ImportError("the package's kinds or statuses are not the header's")

_T = TypeVar("_T")

#: A record of any kind, as the selection yields them.
Record = Union[Line, Circle, Arc, Text, Point, Mark, Dim, Block, Solid2, Solid3, Solid4, SolidC,
               SolidD]

#: Attributes for a collected entity: an Attr or its seven numbers.
AttrLike = Union[Attr, Sequence[int]]

#: Rows of numbers for the commands that write many entities at once.
Rows = Any


class TarvikError(Exception):
    """A call into the library failed; ``status`` is its Status and the
    message the library's own words."""

    def __init__(self, message: str, status: int) -> None:
        super().__init__(message)
        self.status: Union[Status, int] = \
            Status(status) if status in Status._value2member_map_ else status


class _NoFileError(TarvikError, FileNotFoundError):
    pass


class _BadArgumentError(TarvikError, ValueError):
    pass


def _error(status: int, why: str) -> Exception:
    if status == Status.NO_FILE:
        return _NoFileError(why, status)
    if status == Status.OUT_OF_MEMORY:
        return MemoryError(why)
    if status == Status.BAD_ARGUMENT:
        return _BadArgumentError(why, status)
    return TarvikError(why, status)


def version() -> str:
    """The library's version, as "1.0.0"."""
    return str(lib.tarvik_version_text().decode())


def float_text(v: float) -> str:
    """A number as the exchange file writes it: up to 15 significant digits,
    "." as the decimal point whatever the locale."""
    out = ctypes.create_string_buffer(32)
    lib.tarvik_float_text(_checks.real(v, "v"), out, len(out))
    return str(out.value.decode())


def program_folder() -> str:
    """The folder of the running command: the script's (or, for a frozen
    program, the executable's). The host writes the exchange file there."""
    if getattr(sys, "frozen", False):
        return os.path.dirname(os.path.abspath(sys.executable))
    script = sys.argv[0] if sys.argv and sys.argv[0] else ""
    return os.path.dirname(os.path.abspath(script)) if script else os.getcwd()


def temp_file() -> str:
    """The exchange file beside the running command."""
    return os.path.join(program_folder(), TEMP_FILE_NAME)


def _decode(raw: Optional[bytes]) -> str:
    return raw.decode("utf-8", "replace") if raw else ""


def _attributes(attr: Optional[AttrLike]) -> Any:
    """A collected entity's attributes for the library, checked as its numbers."""
    if attr is None:
        return None
    if isinstance(attr, (str, bytes)) or not isinstance(attr, Sequence):
        raise TypeError(f"attr must be an Attr or seven integers, not {type(attr).__name__}")
    names = Attr._fields
    if len(attr) != len(names):
        raise TypeError(f"attr holds {len(names)} integers ({', '.join(names)}), not {len(attr)}")
    values = _checks.arguments([t for _, t in _native.Attr._fields_], names, attr)
    _checks.layer(values[names.index("LGrp")], "attr.LGrp")
    _checks.layer(values[names.index("Lay")], "attr.Lay")
    return ctypes.byref(_native.Attr(*values))


def _rows(rows: Rows, fields: Tuple[str, ...]) -> Tuple[Any, int]:
    """Rows of `fields` as the library takes them: C doubles, row after
    row, and their number. Rows are an (n, len(fields)) array, a NumPy
    structured array with those fields (a kind's ``array``), or a sequence
    of rows: sequences of numbers, or records with those fields."""
    width = len(fields)
    numpy = sys.modules.get("numpy")
    if numpy is not None and isinstance(rows, numpy.ndarray):
        if rows.dtype.names:
            missing = [f for f in fields if f not in rows.dtype.names]
            if missing:
                raise ValueError(f"the rows have no field {missing[0]}")
            table = numpy.empty((len(rows), width))
            for k, f in enumerate(fields):
                table[:, k] = rows[f]
        else:
            if rows.dtype.kind not in "biuf":
                raise TypeError(f"rows must hold numbers, not {rows.dtype}")
            table = numpy.ascontiguousarray(rows, dtype=numpy.float64)
            if table.ndim != 2 or table.shape[1] != width:
                raise ValueError(f"rows of {width} numbers ({' '.join(fields)}) make an array "
                                 f"of shape (n, {width}), not {rows.shape}")
        return table.ctypes.data_as(ctypes.POINTER(ctypes.c_double)), len(table)
    if isinstance(rows, (str, bytes)) or not hasattr(type(rows), "__iter__"):
        raise TypeError(f"rows must be an array or a sequence of rows, not {type(rows).__name__}")
    rows = list(rows)
    if rows and all(hasattr(rows[0], name) for name in fields):  # records
        try:
            flat = _array.array("d", [getattr(r, name) for r in rows for name in fields])
        except AttributeError as e:
            raise ValueError(f"a row has no field: {e}") from None
    else:
        for r in rows:
            if not hasattr(type(r), "__len__") or isinstance(r, (str, bytes)):
                raise TypeError(f"a row must be a sequence of numbers, not {type(r).__name__}")
            if len(r) != width:
                raise ValueError(f"a row holds {width} numbers ({' '.join(fields)}), "
                                 f"not {len(r)}")
        flat = _array.array("d", itertools.chain.from_iterable(rows))
    if not rows:
        return None, 0
    return (ctypes.c_double * len(flat)).from_buffer(flat), len(rows)


class Answer:
    """The answer the host draws: the attribute and entity commands, the
    collection, the re-emission, its bytes and saving. Every command takes
    the C++ library's arguments, by position or by name; the commands named
    in the plural write many entities at once from rows of numbers."""

    def __init__(self, owner: "Exchange") -> None:
        self._owner = owner

    def _command(self, _name: str, **args: Any) -> None:
        function = getattr(lib, "tarvik_" + _name)
        values = _checks.arguments(function.argtypes[1:], tuple(args), tuple(args.values()))
        self._owner._run(function, *values)

    def _many(self, name: str, fields: Tuple[str, ...], rows: Rows) -> None:
        values, count = _rows(rows, fields)
        self._owner._run(getattr(lib, "tarvik_" + name), values, count)

    # --- the output buffer
    def init(self) -> None:
        """Forgets the attributes written (S_Init): the next command writes each."""
        self._command("s_init")

    def send_mem(self, line: str) -> None:
        """Appends one line as it is (SendMem)."""
        self._command("send_mem", line=line)

    def comment(self, text: str) -> None:
        """A comment line (S_Comment)."""
        self._command("s_comment", text=text)

    def area(self) -> None:
        """The host's area, as it was sent (S_Area)."""
        self._command("s_area")

    # --- attributes
    def lgrp(self, lgrp: int) -> None:
        """The layer group (S_LGrp)."""
        self._command("s_lgrp", lgrp=_checks.layer(lgrp, "lgrp"))

    def lay(self, lay: int) -> None:
        """The layer (S_Lay)."""
        self._command("s_lay", lay=_checks.layer(lay, "lay"))

    def col(self, col: int, mode: int = 0) -> None:
        """The line colour; mode 1: a command's number (S_Col)."""
        self._command("s_col", col=col, mode=mode)

    def ltp(self, ltp: int, mode: int = 0) -> None:
        """The line type; mode 1: a command's number (S_Ltp)."""
        self._command("s_ltp", ltp=ltp, mode=mode)

    def wid(self, wid: int) -> None:
        """The line width (S_Wid)."""
        self._command("s_wid", wid=wid)

    def mjs(self, mjs: int, mw: float = 0, mh: float = 0, md: float = 0, col: int = 0,
            mode: int = 0) -> None:
        """The text kind, with a free size and colour for kind 0 (S_Mjs)."""
        self._command("s_mjs", mjs=mjs, mw=mw, mh=mh, md=md, col=col, mode=mode)

    def mbs(self, mbs: int) -> None:
        """The text style (S_Mbs)."""
        self._command("s_mbs", mbs=mbs)

    def font(self, font: str) -> None:
        """The font; "" for the host's current one (S_Font)."""
        self._command("s_font", font=font)

    def pcol(self, col: int, mode: int = 0) -> None:
        """The colour of points and markers (S_PCol)."""
        self._command("s_pcol", col=col, mode=mode)

    def scol(self, col: int) -> None:
        """The solid colour, 0xBBGGRR (S_SCol)."""
        self._command("s_scol", col=col)

    def scol_rgb(self, r: int, g: int, b: int) -> None:
        """The solid colour from its channels (S_SColRGB)."""
        self._command("s_scol_rgb", r=r, g=g, b=b)

    def attr(self, att: int) -> None:
        """The flags z1 to z5 as the bits 1 to 16, for the next entity (S_Attr)."""
        self._command("s_attr", att=att)

    # --- entities
    def line(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """A line (S_Line)."""
        self._command("s_line", x1=x1, y1=y1, x2=x2, y2=y2)

    def pline_start(self) -> None:
        """Opens a polyline (S_PLineStart)."""
        self._command("s_pline_start")

    def pline_end(self) -> None:
        """Closes a polyline (S_PLineEnd)."""
        self._command("s_pline_end")

    def pline_set(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Adds a segment to the polyline buffer (S_PLineSet)."""
        self._command("s_pline_set", x1=x1, y1=y1, x2=x2, y2=y2)

    def pline_reset(self) -> None:
        """Empties the polyline buffer (S_PLineReset)."""
        self._command("s_pline_reset")

    def pline(self) -> None:
        """Writes the polyline buffer (S_PLine)."""
        self._command("s_pline")

    def ten(self, x: float, y: float) -> None:
        """A point (S_Ten)."""
        self._command("s_ten", x=x, y=y)

    def mark(self, x: float, y: float, bai: float, ang: float, cod: int) -> None:
        """A marker (S_Mark)."""
        self._command("s_mark", x=x, y=y, bai=bai, ang=ang, cod=cod)

    def circle(self, x: float, y: float, r: float) -> None:
        """A circle (S_Circle)."""
        self._command("s_circle", x=x, y=y, r=r)

    def arc(self, x: float, y: float, r: float, sa: float, ea: float, h: float = 1,
            ka: float = 0) -> None:
        """An arc in degrees, with flatness and tilt (S_Arc)."""
        self._command("s_arc", x=x, y=y, r=r, sa=sa, ea=ea, h=h, ka=ka)

    def text(self, no: int, x1: float, y1: float, x2: float, y2: float, text: str) -> None:
        """A text from (x1, y1) reading towards (x2, y2) (S_Text)."""
        self._command("s_text", no=no, x1=x1, y1=y1, x2=x2, y2=y2, text=text)

    def dim(self, lx1: float, ly1: float, lx2: float, ly2: float, tx1: float, ty1: float,
            tx2: float, ty2: float, text: str = "") -> None:
        """A dimension; an empty text writes the length (S_Dim)."""
        self._command("s_dim", lx1=lx1, ly1=ly1, lx2=lx2, ly2=ly2, tx1=tx1, ty1=ty1, tx2=tx2,
                      ty2=ty2, text=text)

    def solid2(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """A two-point solid (S_Solid2)."""
        self._command("s_solid2", x1=x1, y1=y1, x2=x2, y2=y2)

    def solid3(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float) -> None:
        """A triangle (S_Solid3)."""
        self._command("s_solid3", x1=x1, y1=y1, x2=x2, y2=y2, x3=x3, y3=y3)

    def solid4(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float,
               x4: float, y4: float) -> None:
        """A quadrilateral (S_Solid4)."""
        self._command("s_solid4", x1=x1, y1=y1, x2=x2, y2=y2, x3=x3, y3=y3, x4=x4, y4=y4)

    def solid_c(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                cod: int) -> None:
        """A circular solid (S_SolidC)."""
        self._command("s_solid_c", x=x, y=y, r=r, h=h, ka=ka, sa=sa, da=da, cod=cod)

    def solid_d(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                cod: int) -> None:
        """A circular solid of the second kind (S_SolidD)."""
        self._command("s_solid_d", x=x, y=y, r=r, h=h, ka=ka, sa=sa, da=da, cod=cod)

    def solid_o(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                ri: float) -> None:
        """A ring (S_SolidO)."""
        self._command("s_solid_o", x=x, y=y, r=r, h=h, ka=ka, sa=sa, da=da, ri=ri)

    def solid_g(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                ri: float) -> None:
        """A ring of the second kind (S_SolidG)."""
        self._command("s_solid_g", x=x, y=y, r=r, h=h, ka=ka, sa=sa, da=da, ri=ri)

    # --- re-emission
    def ent_all(self, lgrp: int = -1, lay: int = -1, col: int = -1, ltp: int = -1,
                wid: int = -1, text_col: int = -1, text_cc: int = -1, rgb: int = -1,
                polylines: bool = False) -> None:
        """Every stored entity written back (S_EntAll, or S_EntAllp with
        polylines); each override -1 keeps each entity's own value."""
        self._command("s_ent_allp" if polylines else "s_ent_all",
                      lgrp=lgrp, lay=lay, col=col, ltp=ltp, wid=wid,
                      text_col=text_col, text_cc=text_cc, rgb=rgb)

    def stop(self) -> None:
        """Empties the answer: the host draws nothing (StopJwwGaibu)."""
        self._command("stop")

    # --- many entities at once, the same bytes as one command per row
    def lines(self, rows: Rows) -> None:
        """Lines from rows of x1 y1 x2 y2 (as line())."""
        self._many("s_lines", ("x1", "y1", "x2", "y2"), rows)

    def pline_sets(self, rows: Rows) -> None:
        """Segments into the polyline buffer from rows of x1 y1 x2 y2 (as pline_set())."""
        self._many("s_pline_sets", ("x1", "y1", "x2", "y2"), rows)

    def points(self, rows: Rows) -> None:
        """Points from rows of x y (as ten()); records of points give px py."""
        fields = ("px", "py") if _has_fields(rows, ("px", "py")) else ("x", "y")
        self._many("s_tens", fields, rows)

    def circles(self, rows: Rows) -> None:
        """Circles from rows of x y r (as circle()); records of circles give cx cy cr."""
        fields = ("cx", "cy", "cr") if _has_fields(rows, ("cx", "cy", "cr")) else ("x", "y", "r")
        self._many("s_circles", fields, rows)

    def arcs(self, rows: Rows) -> None:
        """Arcs from rows of x y r sa ea h ka (as arc()); records of arcs give
        cx cy cr sa ea he ka."""
        named = ("cx", "cy", "cr", "sa", "ea", "he", "ka")
        fields = named if _has_fields(rows, named) else ("x", "y", "r", "sa", "ea", "h", "ka")
        self._many("s_arcs", fields, rows)

    def solids2(self, rows: Rows) -> None:
        """Two-point solids from rows of x1 y1 x2 y2 (as solid2())."""
        self._many("s_solids2", ("x1", "y1", "x2", "y2"), rows)

    def solids3(self, rows: Rows) -> None:
        """Triangles from rows of x1 y1 x2 y2 x3 y3 (as solid3())."""
        self._many("s_solids3", ("x1", "y1", "x2", "y2", "x3", "y3"), rows)

    def solids4(self, rows: Rows) -> None:
        """Quadrilaterals from rows of x1 y1 ... x4 y4 (as solid4())."""
        self._many("s_solids4", ("x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"), rows)

    # --- the answer
    @property
    def bytes(self) -> bytes:
        """The bytes the answer file gets, in the host file's encoding."""
        data, size = ctypes.c_void_p(), ctypes.c_size_t()
        handle = self._owner._live()
        with handle.lock:  # the bytes stay until the next answer
            status, why = handle.call(lib.tarvik_answer, ctypes.byref(data), ctypes.byref(size))
            if status == Status.OK:
                return ctypes.string_at(data.value or 0, size.value) if size.value else b""
        raise _error(status, why)

    def save(self, path: Optional[PathArg] = None) -> None:
        """Saves the answer, all or nothing, to `path` or to the file read."""
        target = _paths.fspath(path) if path is not None else self._owner.path
        if target is None:
            raise ValueError("no file to save to: give a path")
        self._owner._run_path("tarvik_save", target)


def _has_fields(rows: Any, fields: Tuple[str, ...]) -> bool:
    """Whether rows name these fields: a structured array, or records."""
    names = getattr(getattr(rows, "dtype", None), "names", None)
    if names:
        return all(f in names for f in fields)
    first = rows[0] if isinstance(rows, Sequence) and len(rows) else None
    return first is not None and all(hasattr(first, f) for f in fields)


class _Current(Generic[_T]):
    """One of the host's current attributes, as the header holds it."""

    def __init__(self, name: str, doc: str) -> None:
        self.name = name
        self.__doc__ = f"The host's current {doc} ({name})."

    def __get__(self, owner: Any, kind: Any = None) -> _T:
        if owner is None:
            return self  # type: ignore[return-value]  # the class's own attribute
        value: _T = getattr(owner._header(), self.name)
        return value


class Exchange:
    """The exchange object: what the host wrote (attributes, picked points,
    the selection by kind) and, through ``answer``, what goes back. One
    object may be shared between threads: its calls are made one at a time."""

    def __init__(self) -> None:
        self._holder: Optional[Handle] = Handle()
        self._header_read: Optional[_native.Header] = None
        self.path: Optional[Union[str, bytes]] = None
        self.answer = Answer(self)

    def _live(self) -> Handle:
        holder = self._holder
        if holder is None:
            raise ValueError("the exchange object is closed")
        return holder

    @property
    def _handle(self) -> int:
        return int(self._live().value)

    def close(self) -> None:
        """Closes the object. Records and NumPy views taken from it stay
        valid; its memory goes with the last of them."""
        self._holder = None

    def __enter__(self) -> "Exchange":
        return self

    def __exit__(self, *exc: Any) -> None:
        self.close()

    def _run(self, function: Any, *args: Any) -> None:
        status, why = self._live().call(function, *args)
        if status != Status.OK:
            raise _error(status, why)

    def _run_path(self, name: str, path: Union[str, bytes]) -> None:
        """Runs tarvik_open or tarvik_save on `path` as the file system names it."""
        if _paths.WINDOWS:
            self._run(getattr(lib, name + "_w"), _paths.utf16(path))
            return
        self._run(getattr(lib, name), _paths.posix_bytes(path))

    def _text(self, function: Any, *args: Any) -> str:
        handle = self._live()
        with handle.lock:  # the text stays until the next change
            return _decode(function(handle.value, *args))

    def _header(self) -> Any:
        # Only a reading changes it, and an Exchange reads once.
        if self._header_read is None:
            h = _native.Header()
            self._run(lib.tarvik_header_of, ctypes.byref(h))
            self._header_read = h
        return self._header_read

    # --- the drawing's state
    @property
    def MojiCode(self) -> bool:
        """True when the file is UTF-8 with its mark (the answer too), else CP932."""
        return bool(self._header().MojiCode)

    @property
    def Zusun(self) -> bool:
        """Whether the host asked for sizes on paper."""
        return bool(self._header().Zusun)

    @property
    def Jikukaku(self) -> float:
        """The drawing's axis angle."""
        return float(self._header().Jikukaku)

    @property
    def ZumenFile(self) -> str:
        """The drawing's file name."""
        return self._text(lib.tarvik_drawing_file)

    @property
    def ZumenXsize(self) -> float:
        """The sheet's width."""
        return float(self._header().ZumenXsize)

    @property
    def ZumenYsize(self) -> float:
        """The sheet's height."""
        return float(self._header().ZumenYsize)

    @property
    def LGrpScale(self) -> Tuple[float, ...]:
        """The scale of each of the 16 layer groups."""
        return tuple(float(v) for v in self._header().LGrpScale)

    @property
    def Mojisyu(self) -> List[Tuple[float, float, float, int]]:
        """The host's text kinds 1 to 10 as (mw, mh, md, mc); entry 0 unused."""
        return [(float(m.mw), float(m.mh), float(m.md), int(m.mc))
                for m in self._header().Mojisyu]

    @property
    def RGB(self) -> List[int]:
        """The host's RGB table, entries 1 to 356; entry 0 unused."""
        return [int(v) for v in self._header().RGB]

    @property
    def IPointN(self) -> int:
        """How many picked points the host sent."""
        return int(self._header().IPointN)

    @property
    def Area(self) -> Tuple[float, float, float, float]:
        """AreaX1, AreaY1, AreaX2, AreaY2."""
        h = self._header()
        return (float(h.AreaX1), float(h.AreaY1), float(h.AreaX2), float(h.AreaY2))

    @property
    def CurFont(self) -> str:
        """The host's current font."""
        return self._text(lib.tarvik_current_font)

    @property
    def WidF(self) -> bool:
        """Whether the host gave a line width."""
        return bool(self._header().WidF)

    CurLGrp = _Current[int]("CurLGrp", "layer group")
    CurLay = _Current[int]("CurLay", "layer")
    CurCol = _Current[int]("CurCol", "line colour")
    CurLtp = _Current[int]("CurLtp", "line type")
    CurWid = _Current[int]("CurWid", "line width")
    CurMjs = _Current[int]("CurMjs", "text kind")
    CurMjsW = _Current[float]("CurMjsW", "text width")
    CurMjsH = _Current[float]("CurMjsH", "text height")
    CurMjsD = _Current[float]("CurMjsD", "text spacing")
    CurMjsC = _Current[int]("CurMjsC", "text colour")

    @property
    def current(self) -> Dict[str, Any]:
        """The host's current attributes by name (CurLGrp, ... CurFont, WidF)."""
        return {name: getattr(self, name) for name in _CURRENT + ("CurFont", "WidF")}

    # --- picked points and layers
    def picked(self, k: int) -> Optional[Tuple[float, float]]:
        """Picked point k (1 to 99) as (x, y), or None when the host sent none."""
        k = _checks.integer(k, ctypes.c_int32, "k")
        if not 1 <= k <= 99:
            raise ValueError(f"picked points are numbered 1 to 99, not {k}")
        p = _native.PickedPoint()
        self._run(lib.tarvik_picked, k, ctypes.byref(p))
        return (float(p.x), float(p.y)) if p.flg else None

    @property
    def picked_points(self) -> List[Tuple[float, float]]:
        """The points the user picked, in their order, as (x, y)."""
        points = (self.picked(k) for k in range(1, 100))
        return [p for p in points if p is not None]

    def layer_group(self, g: int) -> Tuple[int, str]:
        """Layer group g (0 to 15) as (state, name)."""
        g = _checks.layer(g, "g")
        handle = self._live()
        with handle.lock:
            return (int(lib.tarvik_layer_group_state(handle.value, g)),
                    _decode(lib.tarvik_layer_group_name(handle.value, g)))

    def layer(self, g: int, lay: int) -> Tuple[int, str]:
        """Layer `lay` (0 to 15) of layer group g as (state, name)."""
        g, lay = _checks.layer(g, "g"), _checks.layer(lay, "lay")
        handle = self._live()
        with handle.lock:
            return (int(lib.tarvik_layer_state(handle.value, g, lay)),
                    _decode(lib.tarvik_layer_name(handle.value, g, lay)))

    # --- the selection
    @property
    def index(self) -> Records[Entry]:
        """Every entity in the host's order, as (yn, no): its kind (1 to 15) and
        its place in that kind's records."""
        return Records(self._live(), "index", "tarvik_index", _native.Entry)

    def selection(self) -> Iterator[Tuple[Kind, Record]]:
        """Every entity in the host's order, as (kind, record)."""
        # Each kind read a run at a time, as the host's order mostly runs
        # through a kind's records in theirs.
        taken: Dict[int, Records[Any]] = {}
        runs: Dict[int, Tuple[int, List[Any]]] = {}
        for yn, no in self.index:
            start = no - no % CHUNK
            run = runs.get(yn)
            if run is None or run[0] != start:
                records = taken.get(yn)
                if records is None:
                    name, getter, struct = _native.KINDS[yn - 1]
                    records = taken[yn] = Records(self._live(), name, getter, struct)
                run = runs[yn] = (start, records[start:start + CHUNK])
            yield Kind(yn), run[1][no - start]

    def sun_line(self) -> Line:
        """The line of the sun, as the host sent it."""
        line = _native.Line()
        self._run(lib.tarvik_sun_line, ctypes.byref(line))
        record: Line = _selection.to_record(line)
        return record

    lines = KindRecords[Line](*_native.KINDS[0])
    circles = KindRecords[Circle](*_native.KINDS[1])
    arcs = KindRecords[Arc](*_native.KINDS[2])
    texts = KindRecords[Text](*_native.KINDS[3])
    points = KindRecords[Point](*_native.KINDS[4])
    marks = KindRecords[Mark](*_native.KINDS[5])
    dims = KindRecords[Dim](*_native.KINDS[6])
    blocks = KindRecords[Block](*_native.KINDS[7])
    solids2 = KindRecords[Solid2](*_native.KINDS[8])
    solids3 = KindRecords[Solid3](*_native.KINDS[9])
    solids4 = KindRecords[Solid4](*_native.KINDS[10])
    solids_c = KindRecords[SolidC](*_native.KINDS[11])
    solids_e = KindRecords[SolidC](*_native.KINDS[12])
    solids_o = KindRecords[SolidD](*_native.KINDS[13])
    solids_g = KindRecords[SolidD](*_native.KINDS[14])

    # --- collecting: the working attributes
    def _setting(self, _name: str, **args: Any) -> None:
        function = getattr(lib, "tarvik_a_" + _name)
        self._run(function, *_checks.arguments(function.argtypes[1:], tuple(args),
                                               tuple(args.values())))

    def collect_lgrp(self, lgrp: int) -> None:
        """The layer group for the entities collected next (A_LGrp)."""
        self._setting("lgrp", lgrp=_checks.layer(lgrp, "lgrp"))

    def collect_lay(self, lay: int) -> None:
        """The layer (A_Lay)."""
        self._setting("lay", lay=_checks.layer(lay, "lay"))

    def collect_col(self, col: int, mode: int = 0) -> None:
        """The line colour; mode 1: a command's number (A_Col)."""
        self._setting("col", col=col, mode=mode)

    def collect_ltp(self, ltp: int, mode: int = 0) -> None:
        """The line type; mode 1: a command's number (A_Ltp)."""
        self._setting("ltp", ltp=ltp, mode=mode)

    def collect_wid(self, wid: int) -> None:
        """The line width (A_Wid)."""
        self._setting("wid", wid=wid)

    def collect_mjs(self, mjs: int, mw: float = 0, mh: float = 0, md: float = 0, col: int = 0,
                    mode: int = 0) -> None:
        """The text kind, with a free size and colour for kind 0 (A_Mjs)."""
        self._setting("mjs", mjs=mjs, mw=mw, mh=mh, md=md, col=col, mode=mode)

    def collect_mbs(self, mbs: int) -> None:
        """The text style (A_Mbs)."""
        self._setting("mbs", mbs=mbs)

    def collect_font(self, font: str) -> None:
        """The font (A_Font)."""
        self._setting("font", font=font)

    def collect_pcol(self, col: int, mode: int = 0) -> None:
        """The colour of points and markers (A_PCol)."""
        self._setting("pcol", col=col, mode=mode)

    def collect_scol(self, col: int) -> None:
        """The solid colour, 0xBBGGRR (A_SCol)."""
        self._setting("scol", col=col)

    def collect_scol_rgb(self, r: int, g: int, b: int) -> None:
        """The solid colour from its channels (A_SColRGB)."""
        self._setting("scol_rgb", r=r, g=g, b=b)

    def collect_attr(self, att: int) -> None:
        """The flags z1 to z5 as bits (A_Attr)."""
        self._setting("attr", att=att)

    # --- collecting: entities, stored instead of written
    def _collect(self, _name: str, _attr: Optional[AttrLike], **args: Any) -> None:
        function = getattr(lib, "tarvik_a_" + _name)
        values = _checks.arguments(function.argtypes[2:], tuple(args), tuple(args.values()))
        at = _attributes(_attr)
        handle = self._live()
        with handle.lock:
            handle.before_change(_MOVES[_name] + EVERY_CHANGE)
            self._run(function, at, *values)

    def collect_line(self, x1: float, y1: float, x2: float, y2: float, *,
                     attr: Optional[AttrLike] = None) -> None:
        """A line (A_Line); `attr` gives its attributes, else the working ones."""
        self._collect("line", attr, x1=x1, y1=y1, x2=x2, y2=y2)

    def collect_ten(self, x: float, y: float, *, attr: Optional[AttrLike] = None) -> None:
        """A point (A_Ten)."""
        self._collect("ten", attr, x=x, y=y)

    def collect_mark(self, x: float, y: float, bai: float, ang: float, cod: int, *,
                     attr: Optional[AttrLike] = None) -> None:
        """A marker (A_Mark)."""
        self._collect("mark", attr, x=x, y=y, bai=bai, ang=ang, cod=cod)

    def collect_circle(self, x: float, y: float, r: float, *,
                       attr: Optional[AttrLike] = None) -> None:
        """A circle (A_Circle)."""
        self._collect("circle", attr, x=x, y=y, r=r)

    def collect_arc(self, x: float, y: float, r: float, sa: float, ea: float, h: float = 1,
                    ka: float = 0, *, attr: Optional[AttrLike] = None) -> None:
        """An arc in degrees, with flatness and tilt (A_Arc)."""
        self._collect("arc", attr, x=x, y=y, r=r, sa=sa, ea=ea, h=h, ka=ka)

    def collect_text(self, no: int, x1: float, y1: float, x2: float, y2: float, text: str, *,
                     attr: Optional[AttrLike] = None) -> None:
        """A text from (x1, y1) reading towards (x2, y2) (A_Text)."""
        self._collect("text", attr, no=no, x1=x1, y1=y1, x2=x2, y2=y2, text=text)

    def collect_dim(self, lx1: float, ly1: float, lx2: float, ly2: float, tx1: float,
                    ty1: float, tx2: float, ty2: float, text: str = "", *,
                    attr: Optional[AttrLike] = None) -> None:
        """A dimension; an empty text writes the length (A_Dim)."""
        self._collect("dim", attr, lx1=lx1, ly1=ly1, lx2=lx2, ly2=ly2, tx1=tx1, ty1=ty1,
                      tx2=tx2, ty2=ty2, text=text)

    def collect_solid2(self, x1: float, y1: float, x2: float, y2: float, *,
                       attr: Optional[AttrLike] = None) -> None:
        """A two-point solid (A_Solid2)."""
        self._collect("solid2", attr, x1=x1, y1=y1, x2=x2, y2=y2)

    def collect_solid3(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float,
                       *, attr: Optional[AttrLike] = None) -> None:
        """A triangle (A_Solid3)."""
        self._collect("solid3", attr, x1=x1, y1=y1, x2=x2, y2=y2, x3=x3, y3=y3)

    def collect_solid4(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float,
                       x4: float, y4: float, *, attr: Optional[AttrLike] = None) -> None:
        """A quadrilateral (A_Solid4)."""
        self._collect("solid4", attr, x1=x1, y1=y1, x2=x2, y2=y2, x3=x3, y3=y3, x4=x4, y4=y4)

    def collect_solid_c(self, x: float, y: float, r: float, h: float, ka: float, sa: float,
                        da: float, cod: int, *, attr: Optional[AttrLike] = None) -> None:
        """A circular solid (A_SolidC)."""
        self._collect("solid_c", attr, x=x, y=y, r=r, h=h, ka=ka, sa=sa, da=da, cod=cod)

    def collect_solid_d(self, x: float, y: float, r: float, h: float, ka: float, sa: float,
                        da: float, cod: int, *, attr: Optional[AttrLike] = None) -> None:
        """A circular solid of the second kind (A_SolidD)."""
        self._collect("solid_d", attr, x=x, y=y, r=r, h=h, ka=ka, sa=sa, da=da, cod=cod)

    def collect_solid_o(self, x: float, y: float, r: float, h: float, ka: float, sa: float,
                        da: float, ri: float, *, attr: Optional[AttrLike] = None) -> None:
        """A ring (A_SolidO)."""
        self._collect("solid_o", attr, x=x, y=y, r=r, h=h, ka=ka, sa=sa, da=da, ri=ri)

    def collect_solid_g(self, x: float, y: float, r: float, h: float, ka: float, sa: float,
                        da: float, ri: float, *, attr: Optional[AttrLike] = None) -> None:
        """A ring of the second kind (A_SolidG)."""
        self._collect("solid_g", attr, x=x, y=y, r=r, h=h, ka=ka, sa=sa, da=da, ri=ri)


# The host's current attributes, as the header holds them.
_CURRENT = ("CurLGrp", "CurLay", "CurCol", "CurLtp", "CurWid", "CurMjs", "CurMjsW", "CurMjsH",
            "CurMjsD", "CurMjsC")

# The kinds whose records each collector may move: the one it stores into
# (a quadrilateral may be stored as a triangle).
_MOVES: Dict[str, Tuple[str, ...]] = {
    "line": ("lines",), "ten": ("points",), "mark": ("marks",), "circle": ("circles",),
    "arc": ("arcs",), "text": ("texts",), "dim": ("dims",), "solid2": ("solids2",),
    "solid3": ("solids3",), "solid4": ("solids3", "solids4"), "solid_c": ("solids_c",),
    "solid_d": ("solids_e",), "solid_o": ("solids_o",), "solid_g": ("solids_g",),
}


def open(path: PathArg) -> Exchange:  # noqa: A001 - as the built-in's use
    """Reads a host file; raises TarvikError (FileNotFoundError for a
    missing one; status UNREADABLE for a folder, FIFO or device, or a file
    that cannot be read) when it cannot be read."""
    target = _paths.fspath(path)
    jw = Exchange()
    jw.path = target
    try:
        jw._run_path("tarvik_open", target)
    except BaseException:
        jw.close()
        raise
    return jw


def read(data: Union[bytes, bytearray, memoryview]) -> Exchange:
    """Reads a host file's bytes."""
    if not isinstance(data, (bytes, bytearray, memoryview)):
        raise TypeError("read takes the bytes of a host file")
    raw = bytes(data)
    jw = Exchange()
    jw._run(lib.tarvik_read_bytes, raw, len(raw))
    return jw
