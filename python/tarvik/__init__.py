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
(``jw.lines[0].x1``), and as NumPy arrays without copying when NumPy is
installed (``jw.lines.array["x1"].sum()``).
"""
from __future__ import annotations

import ctypes
import os
import struct as _struct
import sys
from collections import namedtuple
from typing import Any, Iterator, List, Optional, Sequence, Tuple, Union

from . import _native
from ._native import lib

__all__ = [
    "ABI_VERSION", "TEMP_FILE_NAME", "TarvikError", "Exchange", "Answer", "Records", "Attr",
    "open", "read", "program_folder", "temp_file", "version", "float_text",
]

ABI_VERSION = 1
if lib.tarvik_version() != ABI_VERSION:
    raise ImportError(f"the Tarvik library beside this package has interface "
                      f"{lib.tarvik_version()}, not {ABI_VERSION}")

#: The exchange file's name, "JWC_TEMP.TXT".
TEMP_FILE_NAME: str = lib.tarvik_temp_file_name().decode()

_OK, _NO_FILE, _OUT_OF_MEMORY, _BAD_ARGUMENT = 0, 1, 4, 5


class TarvikError(Exception):
    """A call into the library failed; ``status`` is its status code and the
    message the library's own words."""

    def __init__(self, message: str, status: int) -> None:
        super().__init__(message)
        self.status = status


class _NoFileError(TarvikError, FileNotFoundError):
    pass


def version() -> str:
    """The library's version, as "1.0.0"."""
    return lib.tarvik_version_text().decode()


def float_text(v: float) -> str:
    """A number as the exchange file writes it: up to 15 significant digits,
    "." as the decimal point whatever the locale."""
    out = ctypes.create_string_buffer(32)
    lib.tarvik_float_text(float(v), out, len(out))
    return out.value.decode()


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


def _encode(text: str, what: str) -> bytes:
    if not isinstance(text, str):
        raise TypeError(f"{what} must be a str, not {type(text).__name__}")
    if "\0" in text:
        raise ValueError(f"{what} holds a NUL character")
    return text.encode("utf-8", "surrogatepass")


def _decode(raw: Optional[bytes]) -> str:
    return raw.decode("utf-8", "replace") if raw else ""


#: An entity's attributes.
Attr = namedtuple("Attr", [n for n, _ in _native.Attr._fields_])


def _record_type(struct: type) -> type:
    return namedtuple(struct.__name__, [n for n, _ in struct._fields_])


_RECORD_TYPES = {struct: _record_type(struct) for struct in
                 {s for _, _, s in _native.KINDS} | {_native.Line, _native.Text, _native.Entry}}


def _value(v: Any) -> Any:
    if isinstance(v, _native.Attr):
        return Attr(*(getattr(v, n) for n, _ in v._fields_))
    if isinstance(v, ctypes.Structure):
        return _to_record(v)
    if isinstance(v, bytes):
        return _decode(v)
    return v


def _to_record(s: ctypes.Structure) -> Any:
    kind = _RECORD_TYPES[type(s)]
    return kind(*(_value(getattr(s, n)) for n, _ in s._fields_))


def _unpacker(struct: type):
    """For a record of numbers alone: a `struct` format of its bytes and the
    function that makes its named tuple from the unpacked values; None for
    a record that holds texts."""
    fmt, at, flat = "=", 0, []
    for name, ctype in struct._fields_:
        offset = getattr(struct, name).offset
        fmt += "x" * (offset - at)
        if ctype is _native.Attr:
            fmt += "7i"
            flat.append(7)
        elif ctype is ctypes.c_int32:
            fmt += "i"
            flat.append(1)
        elif ctype is ctypes.c_double:
            fmt += "d"
            flat.append(1)
        else:
            return None
        at = offset + ctypes.sizeof(ctype)
    fmt += "x" * (ctypes.sizeof(struct) - at)
    kind = _RECORD_TYPES[struct]
    if flat[0] == 7:
        return _struct.Struct(fmt), lambda t: kind(Attr(*t[:7]), *t[7:])
    return _struct.Struct(fmt), kind._make


class _Handle:
    """The library's exchange object, freed when the last of its holders
    (the Exchange, a Records sequence, a NumPy view) lets it go."""

    def __init__(self) -> None:
        self.value = lib.tarvik_new()
        if not self.value:
            raise MemoryError("no memory for the exchange object")

    def __del__(self) -> None:
        if getattr(self, "value", None):
            lib.tarvik_free(self.value)
            self.value = None


class Records(Sequence):
    """The records of one kind, read-only: a sequence of named tuples with
    the library's field names, and ``array``, a NumPy view of the same
    memory. Both stay valid after the object is closed; collecting into
    the object, or reading into it again, may move the records, so take
    ``array.copy()`` of a view that must outlive such a change."""

    def __init__(self, owner: "Exchange", getter: str, struct: type) -> None:
        count = ctypes.c_int32()
        self._holder = owner._live()  # the memory stays while the records do
        self._struct = struct
        self._pointer = getattr(lib, getter)(self._holder.value, ctypes.byref(count))
        self._count = count.value
        self._unpack = _unpacker(struct)

    def _bytes(self) -> Any:
        size = self._count * ctypes.sizeof(self._struct)
        buffer = (ctypes.c_char * size).from_address(ctypes.addressof(self._pointer.contents))
        buffer.holder = self._holder  # whoever holds the bytes keeps the memory they are in
        return buffer

    def __len__(self) -> int:
        return self._count

    def __getitem__(self, k):  # type: ignore[override]
        if isinstance(k, slice):
            return [self[i] for i in range(*k.indices(self._count))]
        if k < 0:
            k += self._count
        if not 0 <= k < self._count:
            raise IndexError("record index out of range")
        if self._unpack is None:
            return _to_record(self._pointer[k])
        layout, make = self._unpack
        return make(layout.unpack_from(self._bytes(), k * layout.size))

    def __iter__(self) -> Iterator[Any]:
        if self._count == 0:
            return
        if self._unpack is None:
            for k in range(self._count):
                yield _to_record(self._pointer[k])
            return
        layout, make = self._unpack
        for values in layout.iter_unpack(memoryview(self._bytes())):
            yield make(values)

    @property
    def array(self) -> Any:
        """A read-only NumPy structured array over the records, without a
        copy; texts and names are pointers there, read them as records."""
        import numpy

        dtype = numpy.dtype(self._struct)
        if self._count == 0:
            return numpy.zeros(0, dtype=dtype)
        view = numpy.frombuffer(self._bytes(), dtype=dtype, count=self._count)
        view.flags.writeable = False
        return view


class Answer:
    """The answer the host draws: the attribute and entity commands, the
    collection, the re-emission, its bytes and saving. Every command takes
    the C++ library's arguments, by position or by name."""

    def __init__(self, owner: "Exchange") -> None:
        self._owner = owner

    def _call(self, name: str, *args: Any) -> None:
        self._owner._check(getattr(lib, "tarvik_" + name)(self._owner._handle, *args))

    # --- the output buffer
    def init(self) -> None:
        """Forgets the attributes written (S_Init): the next command writes each."""
        self._call("s_init")

    def send_mem(self, line: str) -> None:
        """Appends one line as it is (SendMem)."""
        self._call("send_mem", _encode(line, "line"))

    def comment(self, text: str) -> None:
        """A comment line (S_Comment)."""
        self._call("s_comment", _encode(text, "text"))

    def area(self) -> None:
        """The host's area, as it was sent (S_Area)."""
        self._call("s_area")

    # --- attributes
    def lgrp(self, lgrp: int) -> None:
        """The layer group (S_LGrp)."""
        self._call("s_lgrp", lgrp)

    def lay(self, lay: int) -> None:
        """The layer (S_Lay)."""
        self._call("s_lay", lay)

    def col(self, col: int, mode: int = 0) -> None:
        """The line colour; mode 1: a command's number (S_Col)."""
        self._call("s_col", col, mode)

    def ltp(self, ltp: int, mode: int = 0) -> None:
        """The line type; mode 1: a command's number (S_Ltp)."""
        self._call("s_ltp", ltp, mode)

    def wid(self, wid: int) -> None:
        """The line width (S_Wid)."""
        self._call("s_wid", wid)

    def mjs(self, mjs: int, mw: float = 0, mh: float = 0, md: float = 0, col: int = 0,
            mode: int = 0) -> None:
        """The text kind, with a free size and colour for kind 0 (S_Mjs)."""
        self._call("s_mjs", mjs, mw, mh, md, col, mode)

    def mbs(self, mbs: int) -> None:
        """The text style (S_Mbs)."""
        self._call("s_mbs", mbs)

    def font(self, font: str) -> None:
        """The font; "" for the host's current one (S_Font)."""
        self._call("s_font", _encode(font, "font"))

    def pcol(self, col: int, mode: int = 0) -> None:
        """The colour of points and markers (S_PCol)."""
        self._call("s_pcol", col, mode)

    def scol(self, col: int) -> None:
        """The solid colour, 0xBBGGRR (S_SCol)."""
        self._call("s_scol", col)

    def scol_rgb(self, r: int, g: int, b: int) -> None:
        """The solid colour from its channels (S_SColRGB)."""
        self._call("s_scol_rgb", r, g, b)

    def attr(self, att: int) -> None:
        """The flags z1 to z5 as the bits 1 to 16, for the next entity (S_Attr)."""
        self._call("s_attr", att)

    # --- entities
    def line(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """A line (S_Line)."""
        self._call("s_line", x1, y1, x2, y2)

    def pline_start(self) -> None:
        """Opens a polyline (S_PLineStart)."""
        self._call("s_pline_start")

    def pline_end(self) -> None:
        """Closes a polyline (S_PLineEnd)."""
        self._call("s_pline_end")

    def pline_set(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Adds a segment to the polyline buffer (S_PLineSet)."""
        self._call("s_pline_set", x1, y1, x2, y2)

    def pline_reset(self) -> None:
        """Empties the polyline buffer (S_PLineReset)."""
        self._call("s_pline_reset")

    def pline(self) -> None:
        """Writes the polyline buffer (S_PLine)."""
        self._call("s_pline")

    def ten(self, x: float, y: float) -> None:
        """A point (S_Ten)."""
        self._call("s_ten", x, y)

    def mark(self, x: float, y: float, bai: float, ang: float, cod: int) -> None:
        """A marker (S_Mark)."""
        self._call("s_mark", x, y, bai, ang, cod)

    def circle(self, x: float, y: float, r: float) -> None:
        """A circle (S_Circle)."""
        self._call("s_circle", x, y, r)

    def arc(self, x: float, y: float, r: float, sa: float, ea: float, h: float = 1,
            ka: float = 0) -> None:
        """An arc in degrees, with flatness and tilt (S_Arc)."""
        self._call("s_arc", x, y, r, sa, ea, h, ka)

    def text(self, no: int, x1: float, y1: float, x2: float, y2: float, text: str) -> None:
        """A text from (x1, y1) reading towards (x2, y2) (S_Text)."""
        self._call("s_text", no, x1, y1, x2, y2, _encode(text, "text"))

    def dim(self, lx1: float, ly1: float, lx2: float, ly2: float, tx1: float, ty1: float,
            tx2: float, ty2: float, text: str = "") -> None:
        """A dimension; an empty text writes the length (S_Dim)."""
        self._call("s_dim", lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, _encode(text, "text"))

    def solid2(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """A two-point solid (S_Solid2)."""
        self._call("s_solid2", x1, y1, x2, y2)

    def solid3(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float) -> None:
        """A triangle (S_Solid3)."""
        self._call("s_solid3", x1, y1, x2, y2, x3, y3)

    def solid4(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float,
               x4: float, y4: float) -> None:
        """A quadrilateral (S_Solid4)."""
        self._call("s_solid4", x1, y1, x2, y2, x3, y3, x4, y4)

    def solid_c(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                cod: int) -> None:
        """A circular solid (S_SolidC)."""
        self._call("s_solid_c", x, y, r, h, ka, sa, da, cod)

    def solid_d(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                cod: int) -> None:
        """A circular solid of the second kind (S_SolidD)."""
        self._call("s_solid_d", x, y, r, h, ka, sa, da, cod)

    def solid_o(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                ri: float) -> None:
        """A ring (S_SolidO)."""
        self._call("s_solid_o", x, y, r, h, ka, sa, da, ri)

    def solid_g(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                ri: float) -> None:
        """A ring of the second kind (S_SolidG)."""
        self._call("s_solid_g", x, y, r, h, ka, sa, da, ri)

    # --- re-emission
    def ent_all(self, lgrp: int = -1, lay: int = -1, col: int = -1, ltp: int = -1,
                wid: int = -1, text_col: int = -1, text_cc: int = -1, rgb: int = -1,
                polylines: bool = False) -> None:
        """Every stored entity written back (S_EntAll, or S_EntAllp with
        polylines); each override -1 keeps each entity's own value."""
        self._call("s_ent_allp" if polylines else "s_ent_all",
                   lgrp, lay, col, ltp, wid, text_col, text_cc, rgb)

    def stop(self) -> None:
        """Empties the answer: the host draws nothing (StopJwwGaibu)."""
        self._call("stop")

    # --- the answer
    @property
    def bytes(self) -> bytes:
        """The bytes the answer file gets, in the host file's encoding."""
        data, size = ctypes.c_void_p(), ctypes.c_size_t()
        self._owner._check(lib.tarvik_answer(self._owner._handle, ctypes.byref(data),
                                             ctypes.byref(size)))
        return ctypes.string_at(data.value, size.value) if size.value else b""

    def save(self, path: Optional[Union[str, os.PathLike]] = None) -> None:
        """Saves the answer, all or nothing, to `path` or to the file read."""
        target = os.fspath(path) if path is not None else self._owner.path
        if target is None:
            raise ValueError("no file to save to: give a path")
        self._call("save", _encode(target, "path"))


def _args(args: Sequence[Any]) -> List[Any]:
    return [_encode(a, "text") if isinstance(a, str) else a for a in args]


def _setter(name: str, doc: str, defaults: Tuple[Any, ...] = ()):
    function = getattr(lib, "tarvik_a_" + name)
    arity = len(function.argtypes) - 1
    first_optional = arity - len(defaults)

    def collect(self: "Exchange", *args: Any) -> None:
        if not first_optional <= len(args) <= arity:
            raise TypeError(f"collect_{name} takes {first_optional} to {arity} arguments")
        given = args + defaults[len(args) - first_optional:]
        self._check(function(self._handle, *_args(given)))
    collect.__name__ = "collect_" + name
    collect.__doc__ = doc + " For the entities collected next."
    return collect


def _collector(name: str, doc: str):
    def collect(self: "Exchange", *args: Any, attr: Optional[Sequence[int]] = None) -> None:
        at = ctypes.byref(_native.Attr(*attr)) if attr is not None else None
        self._check(getattr(lib, "tarvik_a_" + name)(self._handle, at, *_args(args)))
    collect.__name__ = "collect_" + name
    collect.__doc__ = doc + " Stored instead of written; `attr` gives its attributes."
    return collect


class Exchange:
    """The exchange object: what the host wrote (attributes, picked points,
    the selection by kind) and, through ``answer``, what goes back."""

    def __init__(self) -> None:
        self._holder: Optional[_Handle] = _Handle()
        self._header_read: Optional[_native.Header] = None
        self.path: Optional[str] = None
        self.answer = Answer(self)

    @property
    def _handle(self) -> int:
        return self._live().value

    def _live(self) -> _Handle:
        if self._holder is None:
            raise ValueError("the exchange object is closed")
        return self._holder

    def close(self) -> None:
        """Closes the object. Records and NumPy views taken from it stay
        valid; its memory goes with the last of them."""
        self._holder = None

    def __enter__(self) -> "Exchange":
        return self

    def __exit__(self, *exc: Any) -> None:
        self.close()

    def _check(self, status: int) -> None:
        if status == _OK:
            return
        message = _decode(lib.tarvik_last_error(self._handle)) or \
            _decode(lib.tarvik_status_text(status))
        if status == _NO_FILE:
            raise _NoFileError(message, status)
        if status == _OUT_OF_MEMORY:
            raise MemoryError(message)
        raise TarvikError(message, status)

    def _header(self) -> _native.Header:
        # Only a reading changes it, and an Exchange reads once.
        if self._header_read is None:
            h = _native.Header()
            self._check(lib.tarvik_header_of(self._handle, ctypes.byref(h)))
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
        return self._header().Jikukaku

    @property
    def ZumenFile(self) -> str:
        """The drawing's file name."""
        return _decode(lib.tarvik_drawing_file(self._handle))

    @property
    def ZumenXsize(self) -> float:
        """The sheet's width."""
        return self._header().ZumenXsize

    @property
    def ZumenYsize(self) -> float:
        """The sheet's height."""
        return self._header().ZumenYsize

    @property
    def LGrpScale(self) -> Tuple[float, ...]:
        """The scale of each of the 16 layer groups."""
        return tuple(self._header().LGrpScale)

    @property
    def Mojisyu(self) -> List[Tuple[float, float, float, int]]:
        """The host's text kinds 1 to 10 as (mw, mh, md, mc); entry 0 unused."""
        return [(m.mw, m.mh, m.md, m.mc) for m in self._header().Mojisyu]

    @property
    def RGB(self) -> List[int]:
        """The host's RGB table, entries 1 to 356; entry 0 unused."""
        return list(self._header().RGB)

    @property
    def IPointN(self) -> int:
        """How many picked points the host sent."""
        return self._header().IPointN

    @property
    def Area(self) -> Tuple[float, float, float, float]:
        """AreaX1, AreaY1, AreaX2, AreaY2."""
        h = self._header()
        return (h.AreaX1, h.AreaY1, h.AreaX2, h.AreaY2)

    @property
    def CurFont(self) -> str:
        """The host's current font."""
        return _decode(lib.tarvik_current_font(self._handle))

    @property
    def WidF(self) -> bool:
        """Whether the host gave a line width."""
        return bool(self._header().WidF)

    @property
    def current(self) -> dict:
        """The host's current attributes by name (CurLGrp, ... CurFont, WidF)."""
        return {name: getattr(self, name) for name in _CURRENT + ("CurFont", "WidF")}

    # --- picked points and layers
    def picked(self, k: int) -> Optional[Tuple[float, float]]:
        """Picked point k (1 to 99) as (x, y), or None when the host sent none."""
        if not 1 <= k <= 99:
            raise ValueError(f"picked points are numbered 1 to 99, not {k}")
        p = _native.PickedPoint()
        self._check(lib.tarvik_picked(self._handle, k, ctypes.byref(p)))
        return (p.x, p.y) if p.flg else None

    @property
    def picked_points(self) -> List[Tuple[float, float]]:
        """The points the user picked, in their order, as (x, y)."""
        points = (self.picked(k) for k in range(1, 100))
        return [p for p in points if p is not None]

    def layer_group(self, g: int) -> Tuple[int, str]:
        """Layer group g (0 to 15) as (state, name)."""
        return (lib.tarvik_layer_group_state(self._handle, g),
                _decode(lib.tarvik_layer_group_name(self._handle, g)))

    def layer(self, g: int, lay: int) -> Tuple[int, str]:
        """Layer `lay` of layer group g as (state, name)."""
        return (lib.tarvik_layer_state(self._handle, g, lay),
                _decode(lib.tarvik_layer_name(self._handle, g, lay)))

    # --- the selection
    @property
    def index(self) -> Records:
        """Every entity in the host's order, as (yn, no): its kind (1 to 15) and
        its place in that kind's records."""
        return Records(self, "tarvik_index", _native.Entry)

    def sun_line(self) -> Any:
        """The line of the sun, as the host sent it."""
        line = _native.Line()
        self._check(lib.tarvik_sun_line(self._handle, ctypes.byref(line)))
        return _to_record(line)

    collect_lgrp = _setter("lgrp", "The layer group (A_LGrp).")
    collect_lay = _setter("lay", "The layer (A_Lay).")
    collect_col = _setter("col", "The line colour; mode 1: a command's number (A_Col).", (0,))
    collect_ltp = _setter("ltp", "The line type; mode 1: a command's number (A_Ltp).", (0,))
    collect_wid = _setter("wid", "The line width (A_Wid).")
    collect_mjs = _setter("mjs", "The text kind (A_Mjs).", (0, 0, 0, 0, 0))
    collect_mbs = _setter("mbs", "The text style (A_Mbs).")
    collect_font = _setter("font", "The font (A_Font).")
    collect_pcol = _setter("pcol", "The colour of points and markers (A_PCol).", (0,))
    collect_scol = _setter("scol", "The solid colour (A_SCol).")
    collect_scol_rgb = _setter("scol_rgb", "The solid colour from its channels (A_SColRGB).")
    collect_attr = _setter("attr", "The flags z1 to z5 as bits (A_Attr).")
    collect_line = _collector("line", "A line (A_Line).")
    collect_ten = _collector("ten", "A point (A_Ten).")
    collect_mark = _collector("mark", "A marker (A_Mark).")
    collect_circle = _collector("circle", "A circle (A_Circle).")
    collect_arc = _collector("arc", "An arc (A_Arc).")
    collect_text = _collector("text", "A text (A_Text).")
    collect_dim = _collector("dim", "A dimension (A_Dim).")
    collect_solid2 = _collector("solid2", "A two-point solid (A_Solid2).")
    collect_solid3 = _collector("solid3", "A triangle (A_Solid3).")
    collect_solid4 = _collector("solid4", "A quadrilateral (A_Solid4).")
    collect_solid_c = _collector("solid_c", "A circular solid (A_SolidC).")
    collect_solid_d = _collector("solid_d", "A circular solid of the second kind (A_SolidD).")
    collect_solid_o = _collector("solid_o", "A ring (A_SolidO).")
    collect_solid_g = _collector("solid_g", "A ring of the second kind (A_SolidG).")


# The host's current attributes, as the header holds them.
_CURRENT = ("CurLGrp", "CurLay", "CurCol", "CurLtp", "CurWid", "CurMjs", "CurMjsW", "CurMjsH",
            "CurMjsD", "CurMjsC")


def _current_property(name: str) -> property:
    def value(self: Exchange) -> Any:
        return getattr(self._header(), name)
    value.__doc__ = f"The host's current attribute {name}."
    return property(value)


for _name in _CURRENT:
    setattr(Exchange, _name, _current_property(_name))


def _kind_property(name: str, getter: str, struct: type) -> property:
    def records(self: Exchange) -> Records:
        return Records(self, getter, struct)
    records.__doc__ = f"The selection's {name.replace('_', ' ')}: a Records sequence."
    return property(records)


for _name, _getter, _record in _native.KINDS:
    setattr(Exchange, _name, _kind_property(_name, _getter, _record))
del _name, _getter, _record


def open(path: Union[str, os.PathLike]) -> Exchange:  # noqa: A001 - as the built-in's use
    """Reads a host file; raises TarvikError (FileNotFoundError for a
    missing one) when it cannot be read."""
    jw = Exchange()
    jw.path = os.fspath(path)
    try:
        jw._check(lib.tarvik_open(jw._handle, _encode(jw.path, "path")))
    except BaseException:
        jw.close()
        raise
    return jw


def read(data: bytes) -> Exchange:
    """Reads a host file's bytes."""
    if not isinstance(data, (bytes, bytearray, memoryview)):
        raise TypeError("read takes the bytes of a host file")
    raw = bytes(data)
    jw = Exchange()
    jw._check(lib.tarvik_read_bytes(jw._handle, raw, len(raw)))
    return jw
