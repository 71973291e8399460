"""The package's tests on a Python that has no pytest (a fresh environment
holds only the package): the few parts of pytest they use, stood in for,
and each test run as pytest would run it.
    python without_pytest.py TEST_FILE...
"""
import contextlib
import importlib
import math
import re
import shutil
import sys
import tempfile
import traceback
import types
from pathlib import Path


class Skipped(Exception):
    pass


class _Mark:
    def parametrize(self, names, values, ids=None):
        def mark(f):
            f.cases = (names, list(values), ids)
            return f
        return mark

    def skipif(self, condition, reason=""):
        def mark(f):
            if condition:
                f.skip = reason
            return f
        return mark


class _Raised:
    value = None


@contextlib.contextmanager
def raises(kind, match=None):
    raised = _Raised()
    try:
        yield raised
    except kind as e:
        if match is not None and not re.search(match, str(e)):
            raise AssertionError(f"{e!r} does not match {match!r}") from e
        raised.value = e
    else:
        raise AssertionError(f"{kind.__name__} not raised")


def importorskip(name):
    try:
        return __import__(name)
    except ImportError:
        raise Skipped(f"no {name}") from None


def skip(reason=""):
    raise Skipped(reason)


class approx:
    def __init__(self, expected, rel=1e-6):
        self.expected, self.rel = expected, rel

    def __eq__(self, other):
        return math.isclose(other, self.expected, rel_tol=self.rel, abs_tol=1e-12)


stand_in = types.ModuleType("pytest")
stand_in.mark = _Mark()
stand_in.raises = raises
stand_in.importorskip = importorskip
stand_in.skip = skip
stand_in.approx = approx


def _calls(f):
    if not hasattr(f, "cases"):
        yield f.__name__, {}
        return
    names, values, ids = f.cases
    names = [n.strip() for n in names.split(",")] if isinstance(names, str) else list(names)
    for k, value in enumerate(values):
        args = dict(zip(names, value if len(names) > 1 else (value,)))
        label = ids[k] if isinstance(ids, list) else ids(value) if ids else k
        yield f"{f.__name__}[{label}]", args


def main(files):
    sys.modules["pytest"] = stand_in
    passed = skipped = 0
    failed = []
    for file in files:
        sys.path.insert(0, str(Path(file).parent))
        module = importlib.import_module(Path(file).stem)
        for name, f in sorted(vars(module).items()):
            if not name.startswith("test_") or not callable(f):
                continue
            for label, args in _calls(f):
                if getattr(f, "skip", None):
                    skipped += 1
                    continue
                folder = None
                try:
                    if "tmp_path" in f.__code__.co_varnames[:f.__code__.co_argcount]:
                        folder = tempfile.mkdtemp()
                        args["tmp_path"] = Path(folder)
                    f(**args)
                    passed += 1
                except Skipped:
                    skipped += 1
                except Exception:  # noqa: BLE001 - each failure reported
                    failed.append(label)
                    print(f"FAILED {label}", file=sys.stderr)
                    traceback.print_exc()
                finally:
                    if folder:
                        shutil.rmtree(folder, ignore_errors=True)
    print(f"{passed} passed, {skipped} skipped, {len(failed)} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
