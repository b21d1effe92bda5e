#!/usr/bin/env bash
# Runs every test: native core tests (plain, then with AddressSanitizer and UBSan) and
# the Windows tests under Wine in a private prefix inside a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh

echo "== native tests"
ctest --test-dir build/native --output-on-failure --timeout 120
echo "== native tests, sanitized"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/native-sanitize --output-on-failure --timeout 120
echo "== fuzzing, a bounded time per target"
for fuzzer in build/fuzz/bin/*_fuzz; do
    "$fuzzer" -max_total_time=10 -print_final_stats=0 2>&1 | tail -n 1
done
echo "== Windows tests under Wine"
tools/wine-session.sh build/win64 ctest --test-dir build/win64 --output-on-failure --timeout 120
