#!/usr/bin/env bash
# The Python package installed as its users install it: its wheel, by pip,
# offline, into a fresh environment of every Python from 3.9 on found here;
# then its tests, run from outside the sources so that the installed package
# is the one imported. Debian's Python gets an environment that sees its
# NumPy, pytest and mypy, for the tests that need them; the others hold the
# package alone, and run the tests without pytest.
#   run.sh WHEEL_DIR CONFORMANCE_DIR
set -euo pipefail
tests=$(cd "$(dirname "$0")" && pwd)
wheel=$(ls "$(realpath "$1")"/tarvik-*.whl)
conformance=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TARVIK_CONFORMANCE_DIR="$conformance"
cd "$work"

# Debian's Python, whose packages the tests may use.
/usr/bin/python3 -m venv --system-site-packages "$work/debian"
"$work/debian/bin/pip" install --no-index --quiet "$wheel"
if [ -n "${TARVIK_PRELOAD:-}" ]; then
    # A sanitized library: its runtimes first, Python's own leaks not counted.
    LD_PRELOAD="$TARVIK_PRELOAD" ASAN_OPTIONS=detect_leaks=0 \
        "$work/debian/bin/python" -m pytest -q -p no:cacheprovider "$tests"
    exit 0
fi
TARVIK_TYPECHECK=1 "$work/debian/bin/python" -m pytest -q -p no:cacheprovider "$tests"

# Every other Python from 3.9 on: on the path, and pyenv's.
pythons() {
    for n in $(seq 9 20); do command -v "python3.$n" || true; done
    command -v python3 || true
    local root=${PYENV_ROOT:-$HOME/.pyenv}
    if command -v pyenv >/dev/null; then root=$(pyenv root); fi
    ls "$root"/versions/*/bin/python3 2>/dev/null || true
}
# Each interpreter once, however many names (links, pyenv's shims) lead to it.
real() { "$1" -c 'import os, sys; print(os.path.realpath(sys.executable))' 2>/dev/null; }
seen=" $(real /usr/bin/python3) "
for python in $(pythons); do
    "$python" -c 'import sys; sys.exit(sys.version_info < (3, 9))' 2>/dev/null || continue
    interpreter=$(real "$python")
    case "$seen" in *" $interpreter "*) continue ;; esac
    seen="$seen$interpreter "
    version=$("$python" -c 'import sys; print("%d.%d.%d" % sys.version_info[:3])')
    if ! "$python" -m venv "$work/venv-$version" >/dev/null 2>&1; then
        echo "python $version ($python): no venv with pip here, skipped"
        continue
    fi
    "$work/venv-$version/bin/python" -m pip install --no-index --quiet "$wheel"
    echo "python $version ($python):"
    "$work/venv-$version/bin/python" "$tests/without_pytest.py" "$tests"/test_*.py
done
