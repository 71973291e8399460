#!/usr/bin/env bash
# Builds and runs the benchmarks; the host files are generated once into
# build/bench-data (about 250 MB). Installs the Debian packages it misses,
# with sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
need_packages cmake g++ make libgtest-dev googletest
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)" --target tarvik-bench tarvik-host tarvik_python >/dev/null
build/tarvik-bench build/bench-data build/tarvik-host
# Python with NumPy over the same library, on the 1M files.
if /usr/bin/python3 -c 'import numpy' 2>/dev/null; then
    echo
    /usr/bin/python3 bench/python-read.py build/python build/bench-data/1000k-*.txt
    echo
    /usr/bin/python3 bench/python-write.py build/python
fi
