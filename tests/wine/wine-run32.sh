#!/usr/bin/env bash
# Runs a cross-built 32-bit Windows program under 32-bit Wine (CTest's
# emulator of the 32-bit build).
export TARVIK_WINE_ARCH=win32
exec "$(dirname "$0")/wine-run.sh" "$@"
