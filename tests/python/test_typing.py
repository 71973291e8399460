"""The package as a type checker sees it: the package itself, the examples
and a typed user's command pass `mypy --strict`; a script with wrong types fails on each of
its marked lines. Run where mypy is (the test command's Debian environment)."""
import os
import pathlib
import re
import subprocess
import sys

import pytest

HERE = pathlib.Path(__file__).resolve().parent
EXAMPLES = HERE.parent.parent / "examples" / "python"


def mypy(tmp_path, *files):
    if not os.environ.get("TARVIK_TYPECHECK"):
        pytest.skip("type checks run in the environment with mypy")
    pytest.importorskip("mypy")
    run = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental",
                          "--cache-dir", str(tmp_path / "cache"), *map(str, files)],
                         capture_output=True, text=True, cwd=tmp_path)
    return run.returncode, run.stdout + run.stderr


def test_the_package_the_examples_and_a_typed_command_pass_strict(tmp_path):
    for what in (["-p", "tarvik"], [*sorted(EXAMPLES.glob("*.py")), HERE / "typed_user.py"]):
        status, out = mypy(tmp_path, *what)
        assert status == 0, out


def test_wrong_types_are_refused(tmp_path):
    script = HERE / "typed_wrong.py"
    status, out = mypy(tmp_path, script)
    marked = {k for k, line in enumerate(script.read_text().splitlines(), start=1)
              if "# error" in line}
    found = {int(m) for m in re.findall(r"typed_wrong\.py:(\d+): error", out)}
    assert status != 0 and found == marked, out


def test_the_typed_command_runs(tmp_path):
    sys.path.insert(0, str(HERE))
    try:
        import typed_user
    finally:
        sys.path.remove(str(HERE))
    path = tmp_path / "JWC_TEMP.TXT"
    path.write_bytes(b"hp1 1 2\r\nlg0\r\nly3\r\n 0 0 10 0\r\nci 5 5 3\r\n")
    assert typed_user.main(str(path)) == 0
    answer = path.read_bytes()
    assert b"10 0 20 0\r\n" in answer and b"ci 15 5 3\r\n" in answer
    assert b'"2 moved, 1 first\r\n' in answer
    assert typed_user.main(str(tmp_path / "none")) == 2
