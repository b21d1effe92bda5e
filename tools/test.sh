#!/usr/bin/env bash
# Runs every test: native core tests (plain, then with AddressSanitizer and UBSan) and
# the Windows tests under Wine in a private prefix inside a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests run as a Western system showing English (Wine takes both from the locale),
# with UTF-8 names in the Unix file system, whatever the caller's locale is.
export LC_ALL=C.UTF-8
tools/setup.sh
tools/build.sh

echo "== native tests"
ctest --test-dir build/native --output-on-failure --timeout 120
echo "== native tests, sanitized"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/native-sanitize --output-on-failure --timeout 120
echo "== fuzz targets, ${FUZZ_SECONDS:-10} s each"
for fuzzer in build/fuzz/bin/fuzz_*; do
    name=$(basename "$fuzzer")
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=(); [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
    if ! "$fuzzer" -max_total_time="${FUZZ_SECONDS:-10}" "$corpus" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1; then
        tail -40 "build/fuzz/$name.log"; echo "$name found a fault" >&2; exit 1
    fi
    echo "$name: $(grep -o 'Done [0-9]* runs' "build/fuzz/$name.log")"
done
echo "== sound server for the mixer tests: a PulseAudio null sink, stopped at the end"
sound_dir=$(mktemp -d)
HOME="$sound_dir" XDG_RUNTIME_DIR="$sound_dir" pulseaudio -n --daemonize=yes --exit-idle-time=-1 \
    --load="module-null-sink" --load="module-native-protocol-unix" >/dev/null 2>&1 || true
sound_pid=$(cat "$sound_dir/pulse/pid" 2>/dev/null || true)
# Keeps the tests' exit status; waits for the server to end before removing its folder.
stop_sound() {
    local status=$?
    if [ -n "$sound_pid" ] && kill "$sound_pid" 2>/dev/null; then
        for _ in $(seq 50); do kill -0 "$sound_pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$sound_dir" 2>/dev/null || true
    exit "$status"
}
trap stop_sound EXIT
export XDG_RUNTIME_DIR="$sound_dir" PULSE_COOKIE="$sound_dir/.config/pulse/cookie"
echo "== Windows tests under Wine"
tools/wine-session.sh build/win64 ctest --test-dir build/win64 --output-on-failure --timeout 120
if tools/can-run-32bit.sh; then
    echo "== 32-bit Windows tests under Wine (same prefix)"
    tools/wine-session.sh build/win64 ctest --test-dir build/win32 --output-on-failure --timeout 120
else
    echo "== 32-bit Windows tests: this machine's kernel cannot run 32-bit programs;"
    echo "   the play-list helper was tested as a 64-bit build above (win64_rindle)"
fi
echo "== two monitors (Xorg's dummy driver): the banner and its kin on the monitor in front"
timeout 300 tests/monitors/run.sh build/win64 ctest --test-dir build/win64 -R win_two_monitors --output-on-failure --timeout 120
echo "== end-to-end test: Belmor.exe, Vantora.dll and Ostrel.dll in a Wine desktop, keys from xdotool"
timeout 300 tools/wine-session.sh build/win64 tests/e2e/e2e_test.sh build/win64
echo "== installer: silent installation and uninstallation in the test prefix, the host running"
timeout 600 tools/wine-session.sh build/win64 tests/install/install_test.sh build/win64 build/package
echo "== reproducible build: HEAD built afresh in another folder, compared byte for byte"
tools/repro-check.sh
