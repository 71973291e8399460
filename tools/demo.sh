#!/usr/bin/env bash
# Installs what is missing, builds the stand-in host and runs the demo: the
# worked example picked, answered and drawn as tarvik-demo/answer.svg (.png).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
need_packages cmake g++ make librsvg2-bin fonts-ipafont-gothic
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tarvik-host >/dev/null
build/tarvik-host demo "$@"
