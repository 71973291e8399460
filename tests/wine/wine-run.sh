#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine (CTest's emulator).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
wine_prepare
exec "$WINE" "$@"
