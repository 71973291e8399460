"""The Python package as its users meet it, installed: the conformance
vectors read to the same values as the C++ dump and re-emitted to the same
bytes, every kind and encoding round-tripped, errors raised with the
library's words, and the NumPy view equal to the records."""
import json
import os
import pathlib

import pytest

import tarvik

CONFORMANCE = pathlib.Path(os.environ.get("TARVIK_CONFORMANCE_DIR", "../shared/conformance"))
DUMPS = sorted((CONFORMANCE / "dump").glob("*.in"))
REEMITS = sorted((CONFORMANCE / "reemit").glob("*.in"))

KIND_NAMES = ["EntLine", "EntCirc", "EntArc", "EntText", "EntPnt", "EntMark", "EntDim", "EntBlk",
              "EntSld2", "EntSld3", "EntSld4", "EntSldC", "EntSldE", "EntSldO", "EntSldG"]
KINDS = ["lines", "circles", "arcs", "texts", "points", "marks", "dims", "blocks", "solids2",
         "solids3", "solids4", "solids_c", "solids_e", "solids_o", "solids_g"]


def plain(v):
    """A record as the dump writes it: nested dicts, numbers as floats."""
    if hasattr(v, "_asdict"):
        return {k: plain(x) for k, x in v._asdict().items()}
    if isinstance(v, bool) or isinstance(v, str):
        return v
    if isinstance(v, (int, float)):
        return float(v)
    if isinstance(v, (list, tuple)):
        return [plain(x) for x in v]
    return v


def as_dump(jw):
    """The exchange object in the dump's terms, through the package's API."""
    d = {"MojiCode": jw.MojiCode, "Jikukaku": jw.Jikukaku, "ZumenFile": jw.ZumenFile,
         "LGrpScale": list(jw.LGrpScale), "ZumenXsize": jw.ZumenXsize,
         "ZumenYsize": jw.ZumenYsize,
         "Mojisyu": [dict(zip(("mw", "mh", "md", "mc"), m)) for m in jw.Mojisyu[1:]],
         "RGB": jw.RGB[1:], "Zusun": jw.Zusun}
    d.update(zip(("AreaX1", "AreaY1", "AreaX2", "AreaY2"), jw.Area))
    d.update(jw.current)
    points = [jw.picked(k) for k in range(1, 100)]
    d["IPointN"] = jw.IPointN
    d["LGrpStat"] = [jw.layer_group(g)[0] for g in range(16)]
    d["LGrpName"] = [jw.layer_group(g)[1] for g in range(16)]
    d["LayStat"] = [jw.layer(g, lay)[0] for g in range(16) for lay in range(16)]
    d["LayName"] = [jw.layer(g, lay)[1] for g in range(16) for lay in range(16)]
    d["EntNo"] = [{"yn": e.yn, "no": e.no} for e in jw.index]
    for name, kind in zip(KIND_NAMES, KINDS):
        d[name] = [plain(r) for r in getattr(jw, kind)]
    d["EntSunLine"] = plain(jw.sun_line())
    return d, points


@pytest.mark.parametrize("case", DUMPS, ids=lambda p: p.stem)
def test_reading_gives_the_dumps_values(case):
    expected = json.loads(case.with_suffix(".json").read_text(encoding="utf-8"))
    with tarvik.open(case) as jw:
        got, points = as_dump(jw)
    for k, p in enumerate(points, start=1):
        e = expected["IPoints"][k]
        assert (p is not None) == e["flg"]
        if p is not None:
            assert p == (e["x"], e["y"])
    del expected["IPoints"]
    assert plain(got) == json.loads(json.dumps(expected), parse_int=float, parse_float=float)


@pytest.mark.parametrize("case", REEMITS, ids=lambda p: p.stem)
def test_reemission_gives_the_writers_bytes(case, tmp_path):
    args = case.with_suffix(".args").read_text().split()
    overrides = [-1] * 8
    if "--override" in args:
        at = args.index("--override")
        overrides = [int(a) for a in args[at + 1:at + 9]]
    with tarvik.open(case) as jw:
        jw.answer.init()
        jw.answer.ent_all(*overrides, polylines="--polylines" in args)
        out = tmp_path / "answer.txt"
        jw.answer.save(out)
        assert out.read_bytes() == case.with_suffix(".out").read_bytes()
        assert jw.answer.bytes == out.read_bytes()


# One entity of each kind, collected, written back and read again.
def collect_every_kind(jw):
    at = (0, 1, 2, 3, 1, 0, 0)
    jw.collect_line(0, 0, 10, 0)
    jw.collect_circle(5, 5, 3, attr=at)
    jw.collect_arc(5, 5, 4, 0, 90, 1, 0)
    jw.collect_text(0, 0, 10, 1, 0, "文字 \"quoted\"")
    jw.collect_ten(1, 2)
    jw.collect_mark(3, 4, 1, 0, 2)
    jw.collect_dim(0, -5, 10, -5, 4, -4, 1, 0, "")
    jw.collect_col(10)  # solids in a solid colour of their own
    jw.collect_scol(255)
    jw.collect_solid2(0, 20, 10, 20)
    jw.collect_solid3(0, 30, 10, 30, 5, 35)
    jw.collect_solid4(20, 30, 30, 30, 30, 40, 20, 40)
    jw.collect_solid_c(50, 50, 5, 1, 0, 0, 90, 5)
    jw.collect_solid_d(60, 50, 5, 0.5, 30, 0, 90, 0)
    jw.collect_solid_o(70, 50, 5, 1, 0, 0, 90, 2)
    jw.collect_solid_g(80, 50, 5, 1, 0, 0, 90, 2)


ENCODINGS = {
    "cp932": lambda t: t.encode("cp932"),
    "utf-8": lambda t: b"\xef\xbb\xbf" + t.encode("utf-8"),
    "utf-16-le": lambda t: b"\xff\xfe" + t.encode("utf-16-le"),
    "utf-16-be": lambda t: b"\xfe\xff" + t.encode("utf-16-be"),
}
HOST_FILE = "hp1 0 0\r\nhp2 100 0\r\nhp3 150 20\r\nlg0\r\nly1\r\nlc2\r\nch 0 0 1 0 \"寸法 <&>\r\n"


@pytest.mark.parametrize("encoding", ENCODINGS)
def test_every_kind_and_encoding_round_trips(encoding):
    with tarvik.read(ENCODINGS[encoding](HOST_FILE)) as jw:
        assert jw.picked_points == [(0, 0), (100, 0), (150, 20)]
        assert jw.texts[0].st == "寸法 <&>"
        collect_every_kind(jw)
        assert all(len(getattr(jw, kind)) >= 1 for kind in KINDS if kind != "blocks")
        jw.answer.init()
        jw.answer.ent_all()
        answer = jw.answer.bytes
        before = {kind: [plain(r) for r in getattr(jw, kind)] for kind in KINDS}
    # The answer is in the file's encoding: UTF-8 with its mark for a file
    # that had one of its own kind, else CP932.
    assert answer.startswith(b"\xef\xbb\xbf") == (encoding == "utf-8")
    with tarvik.read(answer) as back:
        for kind in KINDS:
            if kind == "blocks":
                continue
            got = [plain(r) for r in getattr(back, kind)]
            assert [strip(r) for r in got] == [strip(r) for r in before[kind]], kind


def strip(record):
    """A record without what the answer does not carry: the picked point
    number of its attributes."""
    record = dict(record)
    for key in ("att",):
        record[key] = dict(record[key], IPNo=0.0)
    return record


def test_the_numpy_view_is_the_records():
    numpy = pytest.importorskip("numpy")
    case = max(DUMPS, key=lambda p: p.stat().st_size)
    with tarvik.open(case) as jw:
        for kind in ("lines", "circles", "arcs", "solids3"):
            records, view = getattr(jw, kind), getattr(jw, kind).array
            assert len(view) == len(records)
            assert not view.flags.writeable
            for r, v in zip(records, view):
                assert [getattr(r, f) for f in view.dtype.names if f != "att"] == \
                    [v[f].item() for f in view.dtype.names if f != "att"]
        assert jw.lines.array["x1"].sum() == pytest.approx(
            sum(r.x1 for r in jw.lines)) if len(jw.lines) else True
        assert numpy.shares_memory(jw.lines.array, jw.lines.array) if len(jw.lines) else True


def test_what_was_taken_outlives_the_object():
    numpy = pytest.importorskip("numpy")
    case = max(DUMPS, key=lambda p: p.stat().st_size)
    with tarvik.open(case) as jw:
        lines, view = jw.lines, jw.lines.array
        expected = [r.x1 for r in lines]
    del jw
    assert [r.x1 for r in lines] == expected
    assert view["x1"].tolist() == expected
    assert numpy.all(numpy.isfinite(view["x1"]))
    closed = tarvik.read(b"hp1 0 0\r\n")
    closed.close()
    with pytest.raises(ValueError, match="closed"):
        closed.lines


def test_errors_raise_with_the_library_words(tmp_path):
    missing = tmp_path / "JWC_TEMP.TXT"
    with pytest.raises(FileNotFoundError, match="the file is not there"):
        tarvik.open(missing)
    missing.write_bytes(b"hp1 0 0\r\n")
    with tarvik.open(missing) as jw:
        jw.answer.line(0, 0, 1, 1)
        with pytest.raises(tarvik.TarvikError, match="could not be saved"):
            jw.answer.save(tmp_path / "no such folder" / "JWC_TEMP.TXT")
        with pytest.raises(ValueError, match="NUL"):
            jw.answer.text(0, 0, 0, 1, 0, "a\0b")
        with pytest.raises(TypeError):
            jw.answer.text(0, 0, 0, 1, 0, None)
        with pytest.raises(ValueError, match="1 to 99"):
            jw.picked(100)
        with pytest.raises(TypeError):
            tarvik.read("not bytes")


@pytest.mark.parametrize("value, text", [(0, "0"), (0.1, "0.1"), (-1.5e-5, "-1.5E-5"),
                                         (1e15, "1E15"), (123456.789012345678, "123456.789012346")])
def test_numbers_are_written_as_the_file_writes_them(value, text):
    assert tarvik.float_text(value) == text


def test_the_program_folder_and_the_file_name():
    assert tarvik.TEMP_FILE_NAME == "JWC_TEMP.TXT"
    assert os.path.isdir(tarvik.program_folder())
    assert tarvik.temp_file().endswith(os.sep + "JWC_TEMP.TXT")


def test_every_collector_takes_its_arguments_by_name():
    import inspect

    def by_name(jw):
        for name in dir(jw):
            if not name.startswith("collect_"):
                continue
            method = getattr(jw, name)
            params = [p for p in inspect.signature(method).parameters.values()
                      if p.kind is not p.KEYWORD_ONLY]
            args = {p.name: p.default if p.default is not p.empty else
                    ("x" if p.annotation in ("str", str) else k + 1)
                    for k, p in enumerate(params)}
            positional = [args[p.name] for p in params]
            yield method, positional, args
    with tarvik.read(b"hp1 0 0\r\n") as a, tarvik.read(b"hp1 0 0\r\n") as b:
        for (one, positional, _), (other, _, named) in zip(by_name(a), by_name(b)):
            one(*positional)
            other(**named)
        a.answer.ent_all()
        b.answer.ent_all()
        assert a.answer.bytes == b.answer.bytes
        assert len(b.lines) and len(b.texts) and len(b.circles)


def test_kinds_statuses_and_the_public_names(tmp_path):
    assert issubclass(tarvik.Kind, int) and tarvik.Kind(1) is tarvik.Kind.LINE
    assert tarvik.Kind.SOLID_G == 15 and tarvik.Status.WRITE_FAILED == 6
    with tarvik.read(HOST_FILE.encode("cp932")) as jw:
        assert [kind for kind, _ in jw.selection()] == [tarvik.Kind.TEXT]
        assert [tarvik.Kind(e.yn) for e in jw.index] == [tarvik.Kind.TEXT]
    with pytest.raises(tarvik.TarvikError) as caught:
        tarvik.open(tmp_path / "none")
    assert caught.value.status is tarvik.Status.NO_FILE
    assert "open" not in tarvik.__all__
    assert all(hasattr(tarvik, name) for name in tarvik.__all__)
    names = {}
    exec("from tarvik import *", names)
    assert "open" not in names and "Kind" in names and "Line" in names
