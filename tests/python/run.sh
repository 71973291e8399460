#!/usr/bin/env bash
# The Python package installed as its users install it: pip, offline, into a
# fresh environment that sees Debian's NumPy and pytest; then its tests,
# run from outside the sources so that the installed package is the one
# imported.
#   run.sh PACKAGE_DIR CONFORMANCE_DIR
set -euo pipefail
tests=$(cd "$(dirname "$0")" && pwd)
package=$(realpath "$1")
conformance=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
cp -r "$package" "$work/package"  # pip's build leaves its folders beside the sources
"$work/venv/bin/pip" install --no-build-isolation --no-index --quiet "$work/package"
cd "$work"
TARVIK_CONFORMANCE_DIR="$conformance" "$work/venv/bin/python" -m pytest -q -p no:cacheprovider \
    "$tests"
