#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build for a bounded time each.
#   fuzz/run.sh BUILD_DIR [SECONDS]
# Seeds come from fuzz/seeds/<target>/ where present; findings land in
# BUILD_DIR/fuzz/findings/.
set -uo pipefail
build_dir=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
findings="$build_dir/fuzz/findings"
mkdir -p "$findings"

passed=0
failed=0
for target in "$build_dir"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    seeds=()
    [ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
    echo "== $name ($seconds s)"
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -artifact_prefix="$findings/$name-" -print_final_stats=1 "$corpus" "${seeds[@]}" \
        >"$build_dir/fuzz/$name.log" 2>&1; then
        passed=$((passed + 1))
        grep -E '^(stat::number_of_executed_units|Done)' "$build_dir/fuzz/$name.log" || true
    else
        failed=$((failed + 1))
        tail -40 "$build_dir/fuzz/$name.log"
    fi
    rm -rf "$corpus"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
