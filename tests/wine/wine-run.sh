#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine (CTest's emulator). Its output
# goes through a file: a pipe could be held open by Wine's background
# processes long after the program ended.
set -uo pipefail
source "$(dirname "$0")/wine-env.sh"
wine_prepare || exit 1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
timeout --kill-after=10 "${TARVIK_WINE_TIMEOUT:-900}" "$WINE" "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
[ "$status" -eq 124 ] && echo "timed out after ${TARVIK_WINE_TIMEOUT:-900} s under Wine" >&2
exit "$status"
