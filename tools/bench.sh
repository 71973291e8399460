#!/usr/bin/env bash
# Builds and runs the benchmarks; the host files are generated once into
# build/bench-data (about 250 MB). Installs the Debian packages it misses,
# with sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
need_packages cmake g++ make libgtest-dev googletest
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)" --target tarvik-bench tarvik-host >/dev/null
build/tarvik-bench build/bench-data build/tarvik-host
