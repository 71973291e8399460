"""Arguments checked before they cross into C, by the C type each is passed
as (the functions' declared argtypes): an integer that does not fit its C
type raises OverflowError instead of wrapping, a value of the wrong type
TypeError, a text that is not Unicode or holds a NUL ValueError. Nothing
here names a command: the rules follow from the declarations alone."""
from __future__ import annotations

import ctypes
import operator
from typing import Any, Callable, Dict, List, Sequence, Tuple

#: Layer groups and layers are numbered 0 to LAYERS - 1; the host misreads
#: any other number in their lines.
LAYERS = 16


def integer_range(ctype: Any) -> Tuple[int, int]:
    """The values a C integer type holds, from its size and sign."""
    bits = 8 * ctypes.sizeof(ctype)
    if ctype(-1).value == -1:
        return -(1 << (bits - 1)), (1 << (bits - 1)) - 1
    return 0, (1 << bits) - 1


def integer(value: Any, ctype: Any, name: str) -> int:
    try:
        v = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from None
    low, high = integer_range(ctype)
    if not low <= v <= high:
        raise OverflowError(f"{name} is {v}, outside the C type's {low} to {high}")
    return v


def real(value: Any, name: str) -> float:
    kind = type(value)
    if isinstance(value, (str, bytes, bytearray)) or not (
            hasattr(kind, "__float__") or hasattr(kind, "__index__")):
        raise TypeError(f"{name} must be a number, not {kind.__name__}")
    return float(value)  # an integer too large for a double raises OverflowError


def text(value: Any, name: str) -> bytes:
    """A text as the library takes it: UTF-8, no NUL."""
    if not isinstance(value, str):
        raise TypeError(f"{name} must be a str, not {type(value).__name__}")
    if "\0" in value:
        raise ValueError(f"{name} holds a NUL character")
    try:
        return value.encode("utf-8")
    except UnicodeEncodeError as e:
        raise ValueError(f"{name} is not Unicode text: {e.reason} at {e.start}") from None


def layer(value: Any, name: str) -> int:
    """A layer group or layer number."""
    v = integer(value, ctypes.c_int32, name)
    if not 0 <= v < LAYERS:
        raise ValueError(f"{name} is {v}, not 0 to {LAYERS - 1}")
    return v


def _converter(ctype: Any) -> Callable[[Any, str], Any]:
    code = getattr(ctype, "_type_", None)
    if ctype is ctypes.c_char_p:
        return text
    if isinstance(code, str) and code in "bBhHiIlLqQ":
        return lambda v, name: integer(v, ctype, name)
    if code in ("f", "d"):
        return real
    return lambda v, name: v  # pointers: the package makes them itself


_CONVERTERS: Dict[Any, Callable[[Any, str], Any]] = {}


def arguments(argtypes: Sequence[Any], names: Sequence[str],
              values: Sequence[Any]) -> List[Any]:
    """`values`, named `names`, converted to the C types `argtypes` (the
    handle not among them)."""
    if len(argtypes) != len(values):
        raise TypeError(f"{len(values)} arguments for a C function of {len(argtypes)}")
    out = []
    for ctype, name, value in zip(argtypes, names, values):
        convert = _CONVERTERS.get(ctype)
        if convert is None:
            convert = _CONVERTERS[ctype] = _converter(ctype)
        out.append(convert(value, name))
    return out
