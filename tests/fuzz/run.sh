#!/usr/bin/env bash
# Runs the fuzzers for a bounded time each: fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
for target in exchange settings format; do
    name="$(tr '[:lower:]' '[:upper:]' <<<"${target:0:1}")${target:1}Fuzzer"
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus" "$build/fuzz-artifacts"
    cp -n "$here/corpus/$target/"* "$corpus/" 2>/dev/null || true
    dict=()
    [ "$target" = exchange ] && dict=(-dict="$here/exchange.dict")
    "$build/tests/fuzz/$name" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1 "$corpus" 2>&1 | tail -4
done
