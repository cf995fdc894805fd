#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build for a bounded time each, two at a
# time (KESTROW_FUZZ_JOBS changes it).
#   fuzz/run.sh BUILD_DIR [SECONDS]
# Seeds come from fuzz/seeds/<target>/ where present; findings land in
# BUILD_DIR/fuzz/findings/.
set -uo pipefail
build_dir=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
jobs=${KESTROW_FUZZ_JOBS:-2}
here=$(cd "$(dirname "$0")" && pwd)
findings="$build_dir/fuzz/findings"
mkdir -p "$findings"

# Runs one target; its log keeps what it printed, and its status tells.
fuzz_one() {
    local target=$1 name corpus seeds=()
    name=$(basename "$target")
    corpus=$(mktemp -d)
    [ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -artifact_prefix="$findings/$name-" -print_final_stats=1 "$corpus" "${seeds[@]}" \
        >"$build_dir/fuzz/$name.log" 2>&1
    local status=$?
    rm -rf "$corpus"
    return $status
}

targets=()
for target in "$build_dir"/fuzz/fuzz_*; do
    [ -x "$target" ] && targets+=("$target")
done

declare -A running=()
passed=0
failed=0
# Reports the target whose run ended.
collect() {
    local pid status name
    wait -n -p pid
    status=$?
    name=${running[$pid]}
    unset "running[$pid]"
    echo "== $name ($seconds s)"
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        grep -E '^(stat::number_of_executed_units|Done)' "$build_dir/fuzz/$name.log" || true
    else
        failed=$((failed + 1))
        tail -40 "$build_dir/fuzz/$name.log"
    fi
}
for target in "${targets[@]}"; do
    while [ ${#running[@]} -ge "$jobs" ]; do
        collect
    done
    fuzz_one "$target" &
    running[$!]=$(basename "$target")
done
while [ ${#running[@]} -gt 0 ]; do
    collect
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
