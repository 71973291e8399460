#!/usr/bin/env bash
# Builds and runs the benchmarks; the host files are generated once into
# build/bench-data (about 250 MB). Installs the Debian packages it misses,
# with sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
need_packages cmake g++ make libgtest-dev googletest
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)" --target tarvik-bench tarvik-host tarvik-reemit-time tarvik_python >/dev/null
# The figures are taken on two processors, as the machines this project is
# built and tested on have: on a larger machine this shell, and so every
# benchmark it starts, is held to two of its processors once the build is
# done (TARVIK_BENCH_CPUS chooses them, "all" lets them run anywhere).
cpus=${TARVIK_BENCH_CPUS:-0,1}
if [ "$cpus" != all ] && [ "$(nproc)" -gt 2 ] && command -v taskset >/dev/null; then
    echo "(held to processors $cpus of $(nproc))"
    taskset -cp "$cpus" $$ >/dev/null
fi
build/tarvik-bench build/bench-data build/tarvik-host
# The library's reading and answering of the 1M files inside one process,
# here and, when the 32-bit Windows build is there (cmake --preset
# windows-x86), in it under 32-bit Wine.
echo
echo "| build | file | reading | answering + saving | runs |"
echo "|---|---|---|---|---|"
for f in build/bench-data/1000k-*.txt; do
    printf '| Linux, 64-bit '
    build/tarvik-reemit-time "$f" build/bench-data/answer-time.txt 5
done
if [ -x build-win32/tarvik-reemit-time.exe ] && [ -x /usr/lib/wine/wine ]; then
    export TARVIK_WINE_ARCH=win32
    source tests/wine/wine-env.sh 2>/dev/null
    wine_prepare
    for f in build/bench-data/1000k-*.txt; do
        printf '| Windows, 32-bit, under Wine '
        "$WINE" build-win32/tarvik-reemit-time.exe "$f" build/bench-data/answer-time.txt 5 \
            2>/dev/null </dev/null | tr -d '\r'
    done
fi
rm -f build/bench-data/answer-time.txt
# Python with NumPy over the same library, on the 1M files.
if /usr/bin/python3 -c 'import numpy' 2>/dev/null; then
    echo
    /usr/bin/python3 bench/python-read.py build/python build/bench-data/1000k-*.txt
    echo
    /usr/bin/python3 bench/python-write.py build/python
fi
