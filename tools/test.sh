#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Linux
# build with the stand-in host, then the Windows program cross-built with
# mingw-w64, its unit tests under Wine and the real dialog end to end.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
need_packages cmake g++ make libgtest-dev googletest python3 librsvg2-bin fonts-ipafont-gothic \
    g++-mingw-w64-x86-64-posix wine64 wine xvfb xauth xdotool imagemagick locales
ensure_locale ja_JP.UTF-8

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake \
    -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON
cmake --build build-win -j"$jobs"
ctest --test-dir build-win --output-on-failure
bash tests/wine/e2e.sh build/tarvik-host build-win/command/win32/tarvik.exe
