"""The library's exchange object as Python holds it, and the records handed
out of it.

The records of a kind live in the library's memory, which a collection may
move (its array grows) or free (the copies of the records that hold
texts). So, before every collection, the handle is told which kinds it
moves: a Records sequence of such a kind first copies what it shows into
memory of its own and reads from there on, and a NumPy view of such a kind
still alive refuses the collection with BufferError, as a bytearray refuses
to grow while exported. Every call on the handle, and every read of its
memory, is made under the handle's lock, so that one object used from
several threads is used by one at a time."""
from __future__ import annotations

import ctypes
import gc
import operator
import struct as _struct
import threading
import weakref
from typing import (Any, Callable, Dict, Generic, Iterable, Iterator, List,
                    Optional, Sequence, Tuple, TypeVar, Union, overload)

from . import _native, _records
from ._native import lib

T = TypeVar("T")

#: Records are read from the library's memory this many at a time.
CHUNK = 4096

#: Every collection drops the copies of the records that hold texts, and
#: adds to the index.
EVERY_CHANGE = ("index", "texts", "dims", "blocks")


class _Pin:
    """Alive while a NumPy view (or a view of it) over the library's memory is."""
    __slots__ = ("__weakref__",)


class Handle:
    """The library's exchange object, freed when the last of its holders
    (the Exchange, a Records sequence, a NumPy view) lets it go."""

    def __init__(self) -> None:
        self.lock = threading.RLock()
        self.records: Dict[str, "weakref.WeakSet[Records[Any]]"] = {}
        self.views: Dict[str, "weakref.WeakSet[_Pin]"] = {}
        self.value = lib.tarvik_new()
        if not self.value:
            raise MemoryError("no memory for the exchange object")

    def __del__(self) -> None:
        if getattr(self, "value", None):
            lib.tarvik_free(self.value)
            self.value = None

    def call(self, function: Any, *args: Any) -> Tuple[int, str]:
        """Calls `function` on the handle: its status and, for a failure,
        the library's words for it."""
        with self.lock:
            status = function(self.value, *args)
            if status == 0:
                return 0, ""
            why = lib.tarvik_last_error(self.value) or lib.tarvik_status_text(status)
        return status, why.decode("utf-8", "replace")

    def before_change(self, kinds: Iterable[str]) -> None:
        """Readies what was handed out of `kinds` for a change that may move
        them; the caller holds the lock."""
        kinds = tuple(kinds)

        def viewed() -> List[str]:
            return [k for k in kinds if len(self.views.get(k, ()))]
        alive = viewed()
        if alive:
            gc.collect()  # a view only a reference cycle kept may be garbage already
            alive = viewed()
        if alive:
            raise BufferError(f"a NumPy view of the {alive[0]} is alive, and this collection "
                              f"may move them: delete it, or take array.copy(), first")
        for k in kinds:
            for records in list(self.records.get(k, ())):
                records._detach()


def _pointer_offsets(struct: Any, base: int = 0) -> List[int]:
    """Where a struct holds pointers (its texts), nested structs included."""
    out: List[int] = []
    for name, ctype in struct._fields_:
        at = base + getattr(struct, name).offset
        if isinstance(ctype, type) and issubclass(ctype, ctypes.Structure):
            out += _pointer_offsets(ctype, at)
        elif ctype is ctypes.c_char_p:
            out.append(at)
    return out


def dtype_of(struct: Any) -> Any:
    """The NumPy type of a struct, field by field at the C offsets; a text
    is its pointer, as an unsigned integer."""
    import numpy

    names, formats, offsets = [], [], []
    for name, ctype in struct._fields_:
        names.append(name)
        offsets.append(getattr(struct, name).offset)
        if isinstance(ctype, type) and issubclass(ctype, ctypes.Structure):
            formats.append(dtype_of(ctype))
        elif ctype is ctypes.c_char_p:
            formats.append(numpy.dtype(numpy.uintp))
        else:
            formats.append(numpy.dtype(ctype))
    return numpy.dtype({"names": names, "formats": formats, "offsets": offsets,
                        "itemsize": ctypes.sizeof(struct)})


# Each struct's record type, nested ones included, checked field by field.
RECORD_TYPES: Dict[type, type] = {}
for (_name, _getter, _struct_type), _record in zip(_native.KINDS, _records.BY_KIND):
    _records.bind(_record, _struct_type, RECORD_TYPES)
_records.bind(_records.Entry, _native.Entry, RECORD_TYPES)
_records.bind(_records.Attr, _native.Attr, RECORD_TYPES)


def to_record(s: Any) -> Any:
    """A ctypes struct as its named tuple, texts decoded."""
    values = []
    for name, _ in s._fields_:
        v = getattr(s, name)
        if isinstance(v, ctypes.Structure):
            v = to_record(v)
        elif isinstance(v, bytes) or v is None:
            v = v.decode("utf-8", "replace") if v else ""
        values.append(v)
    return RECORD_TYPES[type(s)](*values)


def _unpacker(struct: Any) -> Optional[Tuple[_struct.Struct, Callable[[Tuple[Any, ...]], Any]]]:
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
    kind = RECORD_TYPES[struct]
    if flat[0] == 7:
        make_attr = _records.Attr
        return _struct.Struct(fmt), lambda t: kind(make_attr(*t[:7]), *t[7:])
    return _struct.Struct(fmt), kind._make  # type: ignore[attr-defined]


class Records(Sequence[T]):
    """The records of one kind, read-only: a sequence of named tuples with
    the library's field names, and ``array``, a NumPy view of the same
    memory. They show the records as they were when taken, also after the
    object is closed or collects more."""

    def __init__(self, handle: Handle, name: str, getter: str, struct: Any) -> None:
        self._handle = handle  # the memory stays while the records do
        self._name = name
        self._struct = struct
        self._size = ctypes.sizeof(struct)
        self._unpack = _unpacker(struct)
        self._kept: Optional[bytes] = None  # the records' bytes, once copied
        self._kept_records: Optional[List[T]] = None  # the same as records, for texts
        count = ctypes.c_int32()
        with handle.lock:
            pointer = getattr(lib, getter)(handle.value, ctypes.byref(count))
            self._count = count.value
            self._address: Optional[int] = ctypes.cast(pointer, ctypes.c_void_p).value or 0
            handle.records.setdefault(name, weakref.WeakSet()).add(self)

    def _detach(self) -> None:
        # Under the handle's lock, before a change that may move the records.
        if self._address is None:
            return
        raw = bytearray(ctypes.string_at(self._address, self._count * self._size)
                        if self._count else b"")
        if self._unpack is None:
            self._kept_records = self._read(0, self._count)
            pointers = _pointer_offsets(self._struct)
            for k in range(self._count):  # the texts' pointers go with the change
                for at in pointers:
                    start = k * self._size + at
                    raw[start:start + ctypes.sizeof(ctypes.c_void_p)] = \
                        bytes(ctypes.sizeof(ctypes.c_void_p))
        self._kept = bytes(raw)
        self._address = None

    def _run(self, start: int, stop: int) -> Union[List[T], bytes, memoryview]:
        """Records start to stop (within the count): as named tuples for
        the kinds with texts, else as their bytes, copied."""
        with self._handle.lock:
            if self._address is not None:
                at = self._address + start * self._size
                if self._unpack is None:
                    run = (self._struct * (stop - start)).from_address(at)
                    return [to_record(s) for s in run]
                return ctypes.string_at(at, (stop - start) * self._size)
            if self._kept_records is not None:
                return self._kept_records[start:stop]
            assert self._kept is not None
            return memoryview(self._kept)[start * self._size:stop * self._size]

    def _records(self, start: int, stop: int) -> Iterator[T]:
        run = self._run(start, stop)
        if isinstance(run, list):
            return iter(run)
        assert self._unpack is not None
        layout, make = self._unpack
        return map(make, layout.iter_unpack(run))

    def _read(self, start: int, stop: int) -> List[T]:
        return list(self._records(start, stop))

    def __len__(self) -> int:
        return self._count

    @overload
    def __getitem__(self, k: int) -> T: ...

    @overload
    def __getitem__(self, k: slice) -> List[T]: ...

    def __getitem__(self, k: Union[int, slice]) -> Union[T, List[T]]:
        if isinstance(k, slice):
            start, stop, step = k.indices(self._count)
            if step == 1:
                return self._read(start, stop) if start < stop else []
            return [self[i] for i in range(start, stop, step)]
        try:
            k = operator.index(k)
        except TypeError:
            raise TypeError(f"record indices are integers, not {type(k).__name__}") from None
        if k < 0:
            k += self._count
        if not 0 <= k < self._count:
            raise IndexError("record index out of range")
        return self._read(k, k + 1)[0]

    def __iter__(self) -> Iterator[T]:
        for start in range(0, self._count, CHUNK):
            yield from self._records(start, min(self._count, start + CHUNK))

    @property
    def array(self) -> Any:
        """A read-only NumPy structured array over the records, without a
        copy; texts and names are pointers there, read them as records.
        While it (or a view of it) is alive, a collection that would move
        these records raises BufferError."""
        import numpy

        dtype = dtype_of(self._struct)
        with self._handle.lock:
            if self._address is None:
                view = numpy.frombuffer(self._kept or b"", dtype=dtype, count=self._count)
            elif self._count == 0:
                view = numpy.zeros(0, dtype=dtype)
            else:
                buffer: Any = (ctypes.c_char * (self._count * self._size)).from_address(
                    self._address)
                buffer.holder = self._handle  # whoever holds the bytes keeps their memory
                buffer.pin = _Pin()
                self._handle.views.setdefault(self._name, weakref.WeakSet()).add(buffer.pin)
                view = numpy.frombuffer(buffer, dtype=dtype, count=self._count)
        view.flags.writeable = False
        return view


class KindRecords(Generic[T]):
    """The records of a kind as an attribute of the exchange object."""

    def __init__(self, name: str, getter: str, struct: Any) -> None:
        self.name, self.getter, self.struct = name, getter, struct
        self.__doc__ = f"The selection's {name.replace('_', ' ')}: a Records sequence."

    def __get__(self, owner: Any, kind: Any = None) -> Records[T]:
        if owner is None:
            return self  # type: ignore[return-value]  # the class's own attribute
        return Records(owner._live(), self.name, self.getter, self.struct)

