"""Writing many entities at once: the same bytes as one command per row,
from an array, a sequence of rows or the selection's own records; rows
of the wrong shape refused."""
import pytest

import tarvik

NAN = float("nan")
# Each bulk command, its one-entity command, and rows that hold a
# degenerate entity (dropped by both) among good ones.
CASES = {
    "lines": ("line", [(0, 0, 10, 0), (1, 1, 1, 1), (0.1, -2.5, 1e-5, 3e15), (NAN, 0, 1, 1)]),
    "pline_sets": ("pline_set", [(0, 0, 10, 0), (10, 0, 10, 10), (10, 10, 0, 0)]),
    "points": ("ten", [(1, 2), (NAN, 1), (-3.25, 1e300)]),
    "circles": ("circle", [(0, 0, 5), (1, 1, 0), (2, 2, -1), (3, 3, 0.5)]),
    "arcs": ("arc", [(0, 0, 5, 0, 90, 1, 0), (0, 0, 5, 10, 10, 1, 0), (1, 2, 3, 45, 30, 0.5,
                                                                        15)]),
    "solids2": ("solid2", [(0, 0, 10, 5), (1, 1, 1, 1), (2, 2, 5, 5)]),
    "solids3": ("solid3", [(0, 0, 10, 0, 5, 5), (0, 0, 1, 1, 2, 2)]),
    "solids4": ("solid4", [(0, 0, 10, 0, 10, 10, 0, 10), (0, 0, 10, 0, 10, 0, 0, 10)]),
}
HOST = b"hp1 0 0\r\n"


def answer_of(write, then=lambda answer: None):
    with tarvik.read(HOST) as jw:
        jw.answer.init()
        jw.answer.col(3)
        write(jw.answer)
        then(jw.answer)
        return jw.answer.bytes


@pytest.mark.parametrize("bulk", CASES)
def test_many_at_once_are_the_single_commands_bytes(bulk):
    single, rows = CASES[bulk]
    close = (lambda answer: answer.pline()) if bulk == "pline_sets" else (lambda answer: None)

    def one_by_one(answer):
        for row in rows:
            getattr(answer, single)(*row)
    want = answer_of(one_by_one, close)
    assert want.count(b"\r\n") > 2  # the case writes something
    assert answer_of(lambda a: getattr(a, bulk)(rows), close) == want
    assert answer_of(lambda a: getattr(a, bulk)([])) == answer_of(lambda a: None)
    numpy = pytest.importorskip("numpy")
    table = numpy.array(rows, dtype=float)
    assert answer_of(lambda a: getattr(a, bulk)(table), close) == want
    assert answer_of(lambda a: getattr(a, bulk)(numpy.asfortranarray(table)), close) == want


def test_the_selections_records_and_views_as_rows():
    host = b"hp1 0 0\r\n 0 0 10 0\r\n 5 5 6 7\r\nci 1 2 3\r\nci 4 5 6\r\n"
    with tarvik.read(host) as jw:
        jw.answer.init()
        for r in jw.lines:
            jw.answer.line(r.x1, r.y1, r.x2, r.y2)
        for c in jw.circles:
            jw.answer.circle(c.cx, c.cy, c.cr)
        want = jw.answer.bytes
        jw.answer.init()
        jw.answer.stop()
        jw.answer.lines(jw.lines)
        jw.answer.circles(jw.circles)
        assert jw.answer.bytes == want
        pytest.importorskip("numpy")
        jw.answer.stop()
        jw.answer.lines(jw.lines.array)
        jw.answer.circles(jw.circles.array)
        assert jw.answer.bytes == want


@pytest.mark.parametrize("rows, error", [
    ([(0, 0, 1)], ValueError),
    ([(0, 0, 1, 1, 2)], ValueError),
    ([(0, 0, 1, 1), (0, 0)], ValueError),
    ([("a", 0, 1, 1)], TypeError),
    ([None], TypeError),
    (5, TypeError),
    ("0 0 1 1", TypeError),
    ([(10**400, 0, 1, 1)], OverflowError),
], ids=["short", "long", "ragged", "text", "none", "number", "str", "huge"])
def test_rows_of_the_wrong_shape_or_type(rows, error):
    with tarvik.read(HOST) as jw:
        with pytest.raises(error):
            jw.answer.lines(rows)


def test_arrays_of_the_wrong_shape_or_type():
    numpy = pytest.importorskip("numpy")
    with tarvik.read(HOST) as jw:
        for rows in (numpy.zeros((3, 3)), numpy.zeros(4), numpy.zeros((2, 2, 4))):
            with pytest.raises(ValueError):
                jw.answer.lines(rows)
        with pytest.raises(TypeError):
            jw.answer.lines(numpy.array([["a", "b", "c", "d"]]))
        with pytest.raises(ValueError, match="no field"):
            jw.answer.lines(jw.circles.array)
