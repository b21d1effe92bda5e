#!/usr/bin/env bash
# The long fuzzing run, separate from the test command's short one: builds the libFuzzer
# targets with optimisation (AddressSanitizer and UBSan stay on) and runs each for a fixed
# number of executions, one after the other, printing executions and findings per target.
#   tools/fuzz.sh [target...]        (default: every target)
#   FUZZ_RUNS=n                      executions per target (default 10000000)
#   FUZZ_MAX_SECONDS=s               also stop each target after s seconds (default: no limit)
# Corpora grow in build/fuzz-long/corpus/<target>; a finding is kept in
# build/fuzz-long/findings/<target>/ (emptied when the target runs again) and makes the
# command fail.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-10000000}
limit=(); [ -n "${FUZZ_MAX_SECONDS:-}" ] && limit=(-max_total_time="$FUZZ_MAX_SECONDS")
dir=build/fuzz-long

launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" -j "$(nproc)" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$dir"/bin/fuzz_*; do targets+=("$(basename "$f")"); done
fi

failed=0
printf '%-34s %14s %9s %8s\n' target executions findings seconds
for name in "${targets[@]}"; do
    fuzzer=$dir/bin/$name
    [ -x "$fuzzer" ] || { echo "no such target: $name" >&2; exit 2; }
    corpus=$dir/corpus/$name findings=$dir/findings/$name
    rm -rf "$findings"; mkdir -p "$corpus" "$findings"
    seeds=(); [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
    start=$(date +%s)
    status=0
    "$fuzzer" -runs="$runs" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" \
        >"$dir/$name.log" 2>&1 || status=$?
    seconds=$(( $(date +%s) - start ))
    executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/$name.log" | grep -o '[0-9]*$' || true)
    found=$(find "$findings" -type f | wc -l)
    printf '%-34s %14s %9s %8s\n' "$name" "${executions:-?}" "$found" "$seconds"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        grep -E 'ERROR|SUMMARY' "$dir/$name.log" | head -5 >&2 || true
    fi
done
exit $failed
