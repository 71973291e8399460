#!/usr/bin/env bash
# Tries a command for the host on a selection of your own, as the host would
# start it: the stand-in host writes the host file with your selection and
# three picked points into DIR, your command runs from DIR and answers there,
# the answer is checked line by line as the host will read it, and drawn
# over the host file as answer.svg.
#   author-bench.sh COMMAND SELECTION DIR
# tarvik-host is taken from PATH, or from TARVIK_HOST.
set -euo pipefail
command=$(realpath "$1")
selection=$(realpath "$2")
mkdir -p "$3"
cd "$3"
cp "$command" .
program=./$(basename "$command")
tarvik-host() { "${TARVIK_HOST:-tarvik-host}" "$@"; }

tarvik-host pick . --p1 0,0 --p2 100,0 --p3 150,20 --selection "$selection"
cp JWC_TEMP.TXT host.txt    # the host file, kept to draw the answer over it
"$program"                  # your command: reads JWC_TEMP.TXT beside it, answers there
tarvik-host check JWC_TEMP.TXT
tarvik-host render JWC_TEMP.TXT answer.svg --host host.txt
