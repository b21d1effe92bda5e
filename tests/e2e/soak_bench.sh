#!/usr/bin/env bash
# Soak benchmark: the real Belmor.exe, Vantora.dll and Ostrel.dll in a Wine virtual
# desktop take SOAK_EVENTS key events (default 100,000) from tests/e2e/soak_driver.cpp,
# which prints the host process's handles, USER and GDI objects (Wine reports 0 for
# those two), windows and threads before, after a warm-up and at the end; Linux's view
# of the same process (resident memory, its private anonymous part, threads) stands in
# for private bytes, which Wine does not report. SOAK_BATCH=1 adds each key's mean time;
# SOAK_KEYS=SLOT:STATE,... sends only those keys. The goal is no growth from the warm-up to the end. Prints figures,
# passes or fails nothing. Run inside tools/wine-session.sh (tools/bench.sh does):
#   tests/e2e/soak_bench.sh BUILD_DIR
set -euo pipefail
bin=$(realpath "$1")/bin
driver=$bin/e2e/soak_driver.exe
probe_exe=$bin/e2e/e2e_probe.exe
events=${SOAK_EVENTS:-100000}
pause_every=${SOAK_PAUSE_EVERY:-5000}
pause_ms=${SOAK_PAUSE_MS:-3500}
batch=${SOAK_BATCH:-10}
desktop=CorvoSoak
saved=$WINEPREFIX/corvo-soak-saved.reg
. "$(dirname "$0")/bench_suite.sh"

cleanup() {
    set +e
    stop_suite
    restore_suite_settings
    leave_desktop
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The suite's settings of the prefix are put back at the end; meanwhile the volume
# keys also show the volume window (option 0x8000).
save_suite_settings
reg add 'HKCU\Software\Halvo\Brimlow\CurrentVersion' /v Options /t REG_DWORD /d 0x8000 /f
enter_desktop

(cd "$bin" && exec wine ./Belmor.exe >/dev/null 2>&1 </dev/null) &
belmor=$!
wine "$probe_exe" exists OstrelHookThread 20000 </dev/null >/dev/null || { echo "Belmor.exe did not start" >&2; exit 1; }
sleep 2

# The Linux process that runs Belmor.exe in this prefix (others may run elsewhere on the
# machine): the one of that name with the most memory (the started `wine` hands over to
# Wine's loader).
belmor_linux=""
find_belmor() {
    local pid rss best=0
    for pid in $(pgrep -f 'Belmor\.exe' || true); do
        grep -qzx "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null || continue
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
        if [ "${rss:-0}" -gt "$best" ]; then best=$rss belmor_linux=$pid; fi
    done
}
linux_view() {
    local status=/proc/$belmor_linux/status
    [ -n "$belmor_linux" ] && [ -r "$status" ] || { echo "process gone"; return; }
    awk '/^(VmRSS|RssAnon|Threads):/ { printf "%s %s %s  ", $1, $2, $3 } END { print "" }' "$status"
}
find_belmor
echo "Soak: $events key events, a pause of $pause_ms ms every $pause_every"
echo "linux before: $(linux_view)"
wine "$driver" "$events" "$pause_every" "$pause_ms" "$batch" ${SOAK_KEYS:+"$SOAK_KEYS"} </dev/null | while IFS= read -r line; do
    line=${line%$'\r'}
    echo "$line"
    case $line in warm*) echo "linux warm:   $(linux_view)" ;; esac
done
echo "linux after:  $(linux_view)"
