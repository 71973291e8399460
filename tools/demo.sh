#!/usr/bin/env bash
# Installs what is missing, builds the stand-in host and runs the demo: the
# worked example picked, answered and drawn as tarvik-demo/answer.svg (.png).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
need_packages cmake g++ make libgtest-dev googletest librsvg2-bin fonts-ipafont-gothic
# The test command's configuration: a later test run rebuilds nothing twice.
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)" --target tarvik-host >/dev/null
build/tarvik-host demo "$@"
