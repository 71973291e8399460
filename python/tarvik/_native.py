"""The C interface of the Tarvik library, declared for ctypes: the structs
as the header lays them out, and each function's argument and result types.
The shared library is the one beside this package."""
from __future__ import annotations

import ctypes
import os
import sys

c_int32 = ctypes.c_int32
c_double = ctypes.c_double
c_char_p = ctypes.c_char_p


class Attr(ctypes.Structure):
    _fields_ = [(n, c_int32) for n in ("IPNo", "LGrp", "Lay", "Col", "Ltp", "Wid", "Attr")]


class Entry(ctypes.Structure):
    _fields_ = [("yn", c_int32), ("no", c_int32)]


def _record(name: str, fields: list) -> type:
    return type(name, (ctypes.Structure,), {"_fields_": [("att", Attr)] + fields})


def _doubles(*names: str) -> list:
    return [(n, c_double) for n in names]


Line = _record("Line", [("CrvNo", c_int32)] + _doubles("x1", "y1", "x2", "y2"))
Circle = _record("Circle", _doubles("cx", "cy", "cr"))
Arc = _record("Arc", _doubles("cx", "cy", "cr", "sa", "ea", "he", "ka"))
Point = _record("Point", _doubles("px", "py"))
Mark = _record("Mark", _doubles("px", "py", "bai", "ang") + [("cod", c_int32)])
Solid2 = _record("Solid2", [("Color", c_int32)] + _doubles("x1", "y1", "x2", "y2"))
Solid3 = _record("Solid3", [("Color", c_int32)] + _doubles("x1", "y1", "x2", "y2", "x3", "y3"))
Solid4 = _record("Solid4", [("Color", c_int32)]
                 + _doubles("x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"))
SolidC = _record("SolidC", [("Color", c_int32)]
                 + _doubles("cx", "cy", "cr", "he", "ka", "sa", "da") + [("fl", c_int32)])
SolidD = _record("SolidD", [("Color", c_int32)]
                 + _doubles("cx", "cy", "cr", "he", "ka", "sa", "da", "ri"))
Text = _record("Text", [("no", c_int32), ("cc", c_int32), ("cn", c_int32)]
               + _doubles("mw", "mh", "md", "x1", "y1", "x2", "y2")
               + [("fo", c_char_p), ("st", c_char_p)])
Dim = _record("Dim", [("lin", Line), ("txt", Text)])
Block = _record("Block", _doubles("px", "py") + [("nam", c_char_p)])


class TextKind(ctypes.Structure):
    _fields_ = _doubles("mw", "mh", "md") + [("mc", c_int32)]


class PickedPoint(ctypes.Structure):
    _fields_ = [("flg", c_int32), ("sta", c_int32), ("x", c_double), ("y", c_double)]


class Header(ctypes.Structure):
    _fields_ = ([("MojiCode", c_int32), ("Zusun", c_int32), ("Jikukaku", c_double),
                 ("LGrpScale", c_double * 16), ("ZumenXsize", c_double),
                 ("ZumenYsize", c_double), ("Mojisyu", TextKind * 11), ("RGB", c_int32 * 357)]
                + _doubles("AreaX1", "AreaY1", "AreaX2", "AreaY2")
                + [("IPointN", c_int32)]
                + [(n, c_int32) for n in ("CurLGrp", "CurLay", "CurCol", "CurLtp", "CurWid",
                                          "CurMjs")]
                + _doubles("CurMjsW", "CurMjsH", "CurMjsD")
                + [("CurMjsC", c_int32), ("WidF", c_int32)])


def _library_path() -> str:
    name = "tarvik.dll" if sys.platform == "win32" else "libtarvik.so"
    return os.environ.get("TARVIK_LIBRARY") or os.path.join(os.path.dirname(__file__), name)


lib = ctypes.CDLL(_library_path())

_P = ctypes.c_void_p  # the handle
_A = ctypes.POINTER(Attr)
_I = c_int32
_D = c_double
_S = c_char_p
_N = ctypes.POINTER(c_int32)


def _declare(name: str, result, *args) -> None:
    f = getattr(lib, name)
    f.restype = result
    f.argtypes = list(args)


_declare("tarvik_version", _I)
_declare("tarvik_version_text", _S)
_declare("tarvik_temp_file_name", _S)
_declare("tarvik_program_folder", _S)
_declare("tarvik_status_text", _S, _I)
_declare("tarvik_float_text", ctypes.c_size_t, c_double, ctypes.c_char_p, ctypes.c_size_t)
_declare("tarvik_new", _P)
_declare("tarvik_free", None, _P)
_declare("tarvik_last_error", _S, _P)
_declare("tarvik_open", _I, _P, _S)
_declare("tarvik_read_bytes", _I, _P, ctypes.c_char_p, ctypes.c_size_t)
_declare("tarvik_last_read", _I, _P)
_declare("tarvik_header_of", _I, _P, ctypes.POINTER(Header))
_declare("tarvik_drawing_file", _S, _P)
_declare("tarvik_current_font", _S, _P)
_declare("tarvik_picked", _I, _P, _I, ctypes.POINTER(PickedPoint))
_declare("tarvik_layer_group_state", _I, _P, _I)
_declare("tarvik_layer_group_name", _S, _P, _I)
_declare("tarvik_layer_state", _I, _P, _I, _I)
_declare("tarvik_layer_name", _S, _P, _I, _I)
_declare("tarvik_index", ctypes.POINTER(Entry), _P, _N)
_declare("tarvik_count", _I, _P, _I)
_declare("tarvik_sun_line", _I, _P, ctypes.POINTER(Line))

# Each kind: its getter and its struct, in code order.
KINDS = (
    ("lines", "tarvik_lines", Line),
    ("circles", "tarvik_circles", Circle),
    ("arcs", "tarvik_arcs", Arc),
    ("texts", "tarvik_texts", Text),
    ("points", "tarvik_points", Point),
    ("marks", "tarvik_marks", Mark),
    ("dims", "tarvik_dims", Dim),
    ("blocks", "tarvik_blocks", Block),
    ("solids2", "tarvik_solids2", Solid2),
    ("solids3", "tarvik_solids3", Solid3),
    ("solids4", "tarvik_solids4", Solid4),
    ("solids_c", "tarvik_solids_c", SolidC),
    ("solids_e", "tarvik_solids_e", SolidC),
    ("solids_o", "tarvik_solids_o", SolidD),
    ("solids_g", "tarvik_solids_g", SolidD),
)
for _name, _fn, _struct in KINDS:
    _declare(_fn, ctypes.POINTER(_struct), _P, _N)

# The commands: name, then argument types after the handle.
_COMMANDS = {
    "s_init": (), "send_mem": (_S,), "s_comment": (_S,), "s_area": (),
    "s_lgrp": (_I,), "s_lay": (_I,), "s_col": (_I, _I), "s_ltp": (_I, _I), "s_wid": (_I,),
    "s_mjs": (_I, _D, _D, _D, _I, _I), "s_mbs": (_I,), "s_font": (_S,), "s_pcol": (_I, _I),
    "s_scol": (_I,), "s_scol_rgb": (_I, _I, _I), "s_attr": (_I,),
    "s_line": (_D,) * 4, "s_pline_start": (), "s_pline_end": (), "s_pline_set": (_D,) * 4,
    "s_pline_reset": (), "s_pline": (), "s_ten": (_D, _D), "s_mark": (_D,) * 4 + (_I,),
    "s_circle": (_D,) * 3, "s_arc": (_D,) * 7, "s_text": (_I,) + (_D,) * 4 + (_S,),
    "s_dim": (_D,) * 8 + (_S,), "s_solid2": (_D,) * 4, "s_solid3": (_D,) * 6,
    "s_solid4": (_D,) * 8, "s_solid_c": (_D,) * 7 + (_I,), "s_solid_d": (_D,) * 7 + (_I,),
    "s_solid_o": (_D,) * 8, "s_solid_g": (_D,) * 8,
    "a_lgrp": (_I,), "a_lay": (_I,), "a_col": (_I, _I), "a_ltp": (_I, _I), "a_wid": (_I,),
    "a_mjs": (_I, _D, _D, _D, _I, _I), "a_mbs": (_I,), "a_font": (_S,), "a_pcol": (_I, _I),
    "a_scol": (_I,), "a_scol_rgb": (_I, _I, _I), "a_attr": (_I,),
    "a_line": (_A,) + (_D,) * 4, "a_ten": (_A, _D, _D), "a_mark": (_A,) + (_D,) * 4 + (_I,),
    "a_circle": (_A,) + (_D,) * 3, "a_arc": (_A,) + (_D,) * 7,
    "a_text": (_A, _I) + (_D,) * 4 + (_S,), "a_dim": (_A,) + (_D,) * 8 + (_S,),
    "a_solid2": (_A,) + (_D,) * 4, "a_solid3": (_A,) + (_D,) * 6, "a_solid4": (_A,) + (_D,) * 8,
    "a_solid_c": (_A,) + (_D,) * 7 + (_I,), "a_solid_d": (_A,) + (_D,) * 7 + (_I,),
    "a_solid_o": (_A,) + (_D,) * 8, "a_solid_g": (_A,) + (_D,) * 8,
    "s_ent_all": (_I,) * 8, "s_ent_allp": (_I,) * 8, "stop": (),
    "save": (_S,),
}
for _name, _args in _COMMANDS.items():
    _declare("tarvik_" + _name, _I, _P, *_args)
_declare("tarvik_answer", _I, _P, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t))
