#!/usr/bin/env bash
# The preview under Wine with the benchmark's 1M-entity host file as the
# selection: the real tarvik.exe on Xvfb, 20 keystrokes typed into the
# overshoot field (most of them making the view change), in two cases:
# spread (the file's own picked points: part of the selection in view) and
# dense (picked points at the drawing's corners: all of it in view). Prints,
# from the program's layout report, the worst time from a keystroke's message
# to the painted pane and the steps of painting a new view's selection (their
# number, the median, the 99th percentile and the longest). Run tools/bench.sh
# first: it makes the host files.
#   bench/wine-keystrokes.sh TARVIK_HOST TARVIK_EXE DATA_DIR
set -euo pipefail
host=$(realpath "$1")
exe=$(realpath "$2")
data=$(realpath "$3")
source "$(dirname "$0")/../tests/wine/e2e-lib.sh"
e2e_begin

echo "| 1M-entity context under Wine | keystroke to painted pane, worst | steps of new views' selection | median step | 99 % of steps within | longest step |"
echo "|---|---|---|---|---|---|"
for case in spread dense; do
    dir="$work/$case"
    mkdir -p "$dir"
    if [ "$case" = dense ]; then
        sed 's/^hp1 0 0\r$/hp1 -5000 -5000\r/; s/^hp2 100 0\r$/hp2 5000 -5000\r/; s/^hp3 150 20\r$/hp3 5000 5000\r/' \
            "$data/1000k-cp932.txt" >"$dir/JWC_TEMP.TXT"
    else
        cp "$data/1000k-cp932.txt" "$dir/JWC_TEMP.TXT"
    fi
    settings mm "$dir" 1
    report="$work/$case.txt"
    start_reporting "$dir" "$report" || { echo "$case: no window" >&2; exit 1; }
    # The first view's selection painted, then to the overshoot, the last field.
    sleep 3
    back_to_last_field
    for k in 9 9 9 9 BackSpace BackSpace BackSpace BackSpace 2 9 9 9 BackSpace BackSpace BackSpace \
        8 0 0 BackSpace BackSpace; do
        if [ ${#k} = 1 ]; then xdotool type "$k"; else press "$k"; fi
        sleep 0.6
    done
    sleep 2
    press Escape
    finish || true
    # The first change is the layout report's own move between monitors.
    worst=$(sed -n 's/^pane-change-ms //p' "$report" | tail -1 | tr ' ' '\n' | tail -n +2 | sort -g | tail -1)
    read -r steps median p99 longest < <(sed -n 's/^pane-step-ms //p' "$report" | tail -1 |
        tr ' ' '\n' | sort -g | awk '{ a[NR] = $1 } END { print NR, a[int((NR + 1) / 2)], a[int((NR * 99 + 99) / 100)], a[NR] }')
    echo "| $case | $worst ms | $steps | $median ms | $p99 ms | $longest ms |"
done
