#!/usr/bin/env bash
# Runs the fuzzers for a bounded time each and says how fast each ran:
#   fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
# target, its seed corpus
for entry in Exchange:exchange ExchangePieces:exchange ReemissionSplit:exchange Settings:settings Format:format NumberText:numbers; do
    name="${entry%%:*}Fuzzer"
    seeds="${entry#*:}"
    corpus="$build/fuzz-corpus/${entry%%:*}"
    mkdir -p "$corpus" "$build/fuzz-artifacts"
    cp -n "$here/corpus/$seeds/"* "$corpus/" 2>/dev/null || true
    dict=()
    [ "$seeds" = exchange ] && dict=(-dict="$here/exchange.dict")
    log="$build/fuzz-artifacts/$name.log"
    status=0
    "$build/tests/fuzz/$name" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -40 "$log"
        exit "$status"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "$name: $runs runs in ${seconds} s, $rate a second"
done
