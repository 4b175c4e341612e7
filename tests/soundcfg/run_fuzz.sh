#!/usr/bin/env bash
# Runs the core's fuzz target for a bounded time from a few seeds and prints how many inputs it
# executed. usage: run_fuzz.sh FUZZER SECONDS
set -euo pipefail
fuzzer=$1
seconds=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/soundcfg-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
# Seed layout: one byte with config.dat's length, config.dat, LASTOR.CFG.
printf '\002x3NULL ' >"$work/corpus/x3-null"
printf '\004x1\r\nFM 388' >"$work/corpus/x1-fm388"
printf '\002x2FM 300' >"$work/corpus/x2-fm300"
printf '\002x0ROLAND 330' >"$work/corpus/x0-roland"
printf '\003x2\nFM 22' >"$work/corpus/lf-short"
status=0
"$fuzzer" -max_total_time="$seconds" -max_len=600 -print_final_stats=1 "$work/corpus" \
    >"$work/log" 2>&1 || status=$?
runs=$(grep -oE 'Done [0-9]+ runs' "$work/log" | grep -oE '[0-9]+' || true)
if [ "$status" -ne 0 ] || [ -z "$runs" ]; then
    tail -40 "$work/log"
    exit 1
fi
echo "soundcfg fuzz: $runs executions in $seconds s, no finding"
