"""The package under misuse: what was handed out read after the object
collects more, one object shared between threads, numbers that do not fit,
arguments of the wrong type or out of range, paths of every form, and
things that are not files standing as the exchange file."""
import os
import stat
import threading

import pytest

import tarvik

HOST_FILE = ("hp1 0 0\r\nlg0\r\nly1\r\nlc2\r\n 0 0 10 0\r\n 0 1 10 1\r\nci 5 5 3\r\n"
             "ch 0 0 1 0 \"first\r\nch 0 5 1 0 \"second\r\n"
             "BL 1 2 \"block\r\n").encode("cp932")
# Enough collected lines for the library's array to grow many times over.
MANY = 5000


def test_records_taken_before_a_collection_keep_their_values():
    with tarvik.read(HOST_FILE) as jw:
        lines, texts, index = jw.lines, jw.texts, jw.index
        before = (list(lines), list(texts), list(index))
        for k in range(MANY):
            jw.collect_line(k, 0, k, 1)
            jw.collect_text(0, k, 0, 1, 0, f"t{k}")
        assert (list(lines), list(texts), list(index)) == before
        assert lines[-1] == before[0][-1] and texts[1:] == before[1][1:]
        assert len(jw.lines) == len(before[0]) + MANY
        assert jw.texts[-1].st == f"t{MANY - 1}"


def test_iterating_a_kind_while_collecting_into_it():
    with tarvik.read(HOST_FILE) as jw:
        seen = []
        for line in jw.lines:
            seen.append(line.y1)
            for k in range(MANY // 10):
                jw.collect_line(line.x1, line.y1 + k + 1, line.x2, line.y2 + k + 1)
        assert seen == [0, 1]
        assert len(jw.lines) == 2 + 2 * (MANY // 10)


def test_a_view_alive_refuses_a_collection_that_would_move_it():
    numpy = pytest.importorskip("numpy")
    with tarvik.read(HOST_FILE) as jw:
        xs = jw.lines.array["x1"]  # a view of a view keeps the records' memory too
        texts = jw.texts.array
        with pytest.raises(BufferError, match="lines"):
            jw.collect_line(0, 0, 1, 1)
        with pytest.raises(BufferError, match="texts"):
            jw.collect_circle(0, 0, 1)  # any collection drops the texts' copies
        del texts
        jw.collect_circle(0, 0, 1)  # the lines do not move for a circle
        assert xs.tolist() == [0, 0]
        copied = xs.copy()
        del xs
        for k in range(MANY):
            jw.collect_line(k, 0, k, 1)
        assert copied.tolist() == [0, 0]
        assert numpy.array_equal(jw.lines.array["x1"][:2], copied)


def test_a_view_of_records_taken_before_the_collection_is_their_copy():
    pytest.importorskip("numpy")
    with tarvik.read(HOST_FILE) as jw:
        lines, texts = jw.lines, jw.texts
        for k in range(MANY):
            jw.collect_line(k, 0, k, 1)
        assert lines.array["y1"].tolist() == [0, 1]
        assert texts.array["no"].tolist() == [r.no for r in texts]
        assert texts.array["st"].tolist() == [0, 0]  # the texts' memory is gone: no pointers


def test_one_object_shared_between_threads():
    with tarvik.read(HOST_FILE) as jw:
        errors = []

        def work(y):
            try:
                for k in range(2000):
                    jw.collect_line(0, y, k + 1, y)
                    jw.answer.line(0, y, k + 1, y)
                    if k % 200 == 0:
                        assert len(jw.lines) >= 2
                        assert jw.texts[0].st == "first"
            except Exception as e:  # noqa: BLE001 - reported below
                errors.append(e)
        threads = [threading.Thread(target=work, args=(y,)) for y in (100, 200, 300)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        assert errors == []
        assert len(jw.lines) == 2 + 3 * 2000
        assert len([x for x in jw.answer.bytes.split(b"\r\n") if x.startswith(b"0 ")]) == 3 * 2000


@pytest.mark.parametrize("call", [
    lambda jw: jw.answer.col(2**32 + 3),
    lambda jw: jw.answer.lgrp(2**31),
    lambda jw: jw.answer.col(1, mode=-2**31 - 1),
    lambda jw: jw.answer.mark(0, 0, 1, 0, cod=2**40),
    lambda jw: jw.answer.scol_rgb(2**31, 0, 0),
    lambda jw: jw.answer.ent_all(col=2**32),
    lambda jw: jw.answer.line(10**400, 0, 1, 1),
    lambda jw: jw.collect_col(2**32 + 10),
    lambda jw: jw.collect_line(0, 0, 1, 1, attr=(0, 0, 0, 2**32, 1, 0, 0)),
    lambda jw: tarvik.float_text(10**400),
], ids=["col", "lgrp", "mode", "cod", "rgb", "ent_all", "double", "collect_col", "attr",
        "float_text"])
def test_numbers_beyond_their_c_type_raise_overflow(call):
    with tarvik.read(HOST_FILE) as jw:
        jw.answer.init()
        empty = jw.answer.bytes
        with pytest.raises(OverflowError):
            call(jw)
        assert jw.answer.bytes == empty  # nothing written


@pytest.mark.parametrize("call", [
    lambda jw: jw.answer.col(1.5),
    lambda jw: jw.answer.col("2"),
    lambda jw: jw.answer.line("0", 0, 1, 1),
    lambda jw: jw.answer.line(None, 0, 1, 1),
    lambda jw: jw.answer.text(0.5, 0, 0, 1, 0, "a"),
    lambda jw: jw.answer.text(0, 0, 0, 1, 0, b"bytes"),
    lambda jw: jw.answer.mjs(0, mw="3"),
    lambda jw: jw.answer.font(None),
    lambda jw: jw.collect_circle(0, 0, 1, attr="1234567"),
    lambda jw: jw.collect_circle(0, 0, 1, attr=(0, 0, 0)),
    lambda jw: jw.collect_circle(0, 0, 1, attr=(0, 0, 0, 1.5, 0, 0, 0)),
    lambda jw: jw.collect_text(0, 0, 0, 1, 0, 5),
    lambda jw: jw.picked("1"),
    lambda jw: jw.layer_group(1.0),
    lambda jw: jw.lines["0"],
    lambda jw: jw.answer.lines("0 0 1 1"),
    lambda jw: jw.answer.lines([("0", 0, 1, 1)]),
    lambda jw: jw.answer.lines([5]),
    lambda jw: tarvik.read("not bytes"),
    lambda jw: tarvik.open(3.5),
    lambda jw: jw.answer.save(3),
], ids=["int-float", "int-str", "double-str", "double-none", "no-float", "text-bytes", "mw-str",
        "font-none", "attr-str", "attr-short", "attr-float", "text-int", "picked-str",
        "layer-float", "index-str", "rows-str", "row-str", "row-int", "read-str", "open-float",
        "save-int"])
def test_wrong_types_raise_type_error(call):
    with tarvik.read(HOST_FILE) as jw:
        with pytest.raises(TypeError):
            call(jw)


@pytest.mark.parametrize("call, words", [
    (lambda jw: jw.answer.lgrp(16), "lgrp is 16"),
    (lambda jw: jw.answer.lgrp(99), "lgrp is 99"),
    (lambda jw: jw.answer.lay(-5), "lay is -5"),
    (lambda jw: jw.collect_lgrp(16), "lgrp"),
    (lambda jw: jw.collect_lay(-1), "lay"),
    (lambda jw: jw.collect_line(0, 0, 1, 1, attr=(0, 16, 0, 1, 1, 0, 0)), "LGrp"),
    (lambda jw: jw.collect_line(0, 0, 1, 1, attr=(0, 0, 99, 1, 1, 0, 0)), "Lay"),
    (lambda jw: jw.layer_group(16), "g is 16"),
    (lambda jw: jw.layer(0, -1), "lay is -1"),
    (lambda jw: jw.picked(0), "1 to 99"),
    (lambda jw: jw.answer.text(0, 0, 0, 1, 0, "a\0b"), "NUL"),
    (lambda jw: jw.answer.text(0, 0, 0, 1, 0, "lone \ud800"), "not Unicode"),
    (lambda jw: jw.answer.comment("\udce9"), "not Unicode"),
    (lambda jw: jw.collect_text(0, 0, 0, 1, 0, "x\udfff"), "not Unicode"),
    (lambda jw: jw.answer.lines([(0, 0, 1)]), "4 numbers"),
    (lambda jw: jw.answer.save("a\0b"), "NUL"),
], ids=["lgrp-16", "lgrp-99", "lay-neg", "collect-lgrp", "collect-lay", "attr-lgrp",
        "attr-lay", "layer-group", "layer", "picked", "nul", "surrogate", "comment-surrogate",
        "collect-surrogate", "row-short", "path-nul"])
def test_values_out_of_range_raise_value_error(call, words):
    with tarvik.read(HOST_FILE) as jw:
        jw.answer.init()
        empty = jw.answer.bytes
        with pytest.raises(ValueError, match=words):
            call(jw)
        assert jw.answer.bytes == empty


def test_records_with_texts_have_numpy_views():
    numpy = pytest.importorskip("numpy")
    with tarvik.read(HOST_FILE) as jw:
        jw.collect_dim(0, 0, 10, 0, 5, -1, 1, 0, "10")
        for kind in ("texts", "dims", "blocks", "lines", "index"):
            records, view = getattr(jw, kind), getattr(jw, kind).array
            assert len(view) == len(records) >= 1, kind
            assert not view.flags.writeable
        assert jw.texts.array["x1"].tolist() == [r.x1 for r in jw.texts]
        assert jw.dims.array["lin"]["x2"].tolist() == [r.lin.x2 for r in jw.dims]
        assert jw.dims.array["txt"]["st"].dtype == numpy.uintp
        assert jw.blocks.array["px"].tolist() == [1.0]


# --- paths

def host_file(path):
    with open(path, "wb") as f:
        f.write(b"hp1 3 4\r\n")


@pytest.mark.parametrize("form", [str, os.fsencode, lambda p: p], ids=["str", "bytes", "PathLike"])
def test_paths_as_str_bytes_and_pathlike(tmp_path, form):
    path = tmp_path / "JWC_TEMP.TXT"
    host_file(path)
    with tarvik.open(form(path)) as jw:
        assert jw.picked_points == [(3.0, 4.0)]
        jw.answer.ten(1, 2)
        jw.answer.save()
        jw.answer.save(form(tmp_path / "answer.txt"))
    assert path.read_bytes() == (tmp_path / "answer.txt").read_bytes() == b"pt 1 2\r\n"


@pytest.mark.skipif(os.name == "nt", reason="Windows names are UTF-16")
@pytest.mark.parametrize("form", [os.fsdecode, lambda p: p], ids=["str", "bytes"])
def test_a_name_that_is_not_utf8_is_that_name(tmp_path, form):
    folder = os.fsencode(tmp_path)
    name = os.path.join(folder, b"lat\xe9.txt")
    host_file(name)
    mangled = os.path.join(folder, "lat\ufffd.txt".encode())
    with open(mangled, "wb") as f:  # a file the mangled name would reach instead
        f.write(b"hp1 7 7\r\n")
    jw = tarvik.open(form(name))  # a str through surrogateescape, as os.fsdecode makes it
    with jw:
        assert jw.picked_points == [(3.0, 4.0)]
        jw.answer.ten(5, 6)
        jw.answer.save(form(os.path.join(folder, b"out-lat\xe9.txt")))
    assert sorted(os.listdir(folder)) == sorted([b"lat\xe9.txt", "lat\ufffd.txt".encode(),
                                                 b"out-lat\xe9.txt"])
    with open(os.path.join(folder, b"out-lat\xe9.txt"), "rb") as f:
        assert f.read() == b"pt 5 6\r\n"


# --- what is not a file, standing as the exchange file

@pytest.mark.parametrize("what, make", [
    ("a folder", lambda p: os.mkdir(p)),
    ("a FIFO", lambda p: os.mkfifo(p)),
    ("a device", lambda p: os.symlink(os.devnull, p)),
], ids=["folder", "fifo", "device"])
def test_what_is_not_a_file_is_unreadable(tmp_path, what, make):
    if what != "a folder" and not hasattr(os, "mkfifo"):
        pytest.skip("no FIFOs or devices here")
    path = tmp_path / "JWC_TEMP.TXT"
    make(str(path))
    with pytest.raises(tarvik.TarvikError, match=what) as caught:
        tarvik.open(path)
    assert not isinstance(caught.value, FileNotFoundError)
    assert caught.value.status == tarvik.Status.UNREADABLE
    assert not stat.S_ISREG(os.stat(path).st_mode)  # left as it was
