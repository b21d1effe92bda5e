#!/usr/bin/env bash
# Idle wake-ups of the running suite: Belmor.exe with Vantora.dll and Ostrel.dll in a
# Wine virtual desktop (its task bar holds the icons), left alone for a quiet half minute,
# with the lock-key icons off and with all three on. A wake-up is a voluntary context
# switch of any of the process's threads (/proc/PID/task/*/status). Prints figures only.
# Run inside tools/wine-session.sh (tools/bench.sh does):
#   tools/idle-wakeups.sh BUILD_DIR [SECONDS]
set -euo pipefail
bin=$(realpath "$1")/bin
seconds=${2:-30}
probe_exe=$bin/e2e/e2e_probe.exe
desktop=CorvoIdle
explorer_key='HKCU\Software\Wine\Explorer'
settings_key='HKCU\Software\Halvo\Brimlow\CurrentVersion'

reg() { wine reg "$@" /reg:64 >/dev/null 2>&1 </dev/null; }
probe() { wine "$probe_exe" "$@" </dev/null >/dev/null 2>&1; }
wakeups() {
    local sum=0 n
    for status in /proc/"$1"/task/*/status; do
        n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status" 2>/dev/null) || n=0
        sum=$((sum + ${n:-0}))
    done
    echo "$sum"
}

belmor_path=$(wine winepath -w "$bin/Belmor.exe" 2>/dev/null </dev/null)
had_options=0
reg query "$settings_key" /v Options && had_options=1
saved_options=$(wine reg query "$settings_key" /v Options /reg:64 2>/dev/null </dev/null | awk '/Options/ { print $3 }' || true)
belmor=""
cleanup() {
    set +e
    [ -n "$belmor" ] && kill -0 "$belmor" 2>/dev/null && probe exit-host
    if [ "$had_options" = 1 ] && [ -n "$saved_options" ]; then
        reg add "$settings_key" /v Options /t REG_DWORD /d "$saved_options" /f
    else
        reg delete "$settings_key" /v Options /f
    fi
    wine reg delete "$explorer_key" /v Desktop /f >/dev/null 2>&1 </dev/null
}
trap cleanup EXIT
wine reg add "$explorer_key\\Desktops" /v "$desktop" /d 1024x768 /f >/dev/null 2>&1 </dev/null
wine reg add "$explorer_key" /v Desktop /d "$desktop" /f >/dev/null 2>&1 </dev/null

measure() {
    local label=$1 options=$2
    reg add "$settings_key" /v Options /t REG_DWORD /d "$options" /f
    (cd "$bin" && exec wine ./Belmor.exe >/dev/null 2>&1 </dev/null) &
    if ! probe exists OstrelHookThread 20000; then echo "  $label: Belmor.exe did not start" >&2; return 1; fi
    # Wine starts it through start.exe: the process is the one whose command line is
    # this Belmor.exe's Windows path (other checkouts may run theirs meanwhile).
    belmor=""
    local pid
    for pid in $(pgrep -f 'Belmor\.exe'); do
        [ "$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -1)" = "$belmor_path" ] && belmor=$pid
    done
    [ -n "$belmor" ] || { echo "  $label: no process of $belmor_path" >&2; return 1; }
    sleep 5  # start-up settles (the engine's first looks, the shell adding the icons)
    local before after
    before=$(wakeups "$belmor")
    sleep "$seconds"
    after=$(wakeups "$belmor")
    local threads
    threads=$(ls /proc/"$belmor"/task | wc -l)
    awk -v l="$label" -v d="$((after - before))" -v s="$seconds" -v t="$threads" \
        'BEGIN { printf "  %-28s %6d wake-ups in %d s: %6.1f a second (%d threads)\n", l, d, s, d / s, t }'
    probe exit-host
    for _ in $(seq 100); do kill -0 "$belmor" 2>/dev/null || break; sleep 0.2; done
    belmor=""
    sleep 1
}
measure "lock icons off" 0
measure "lock icons on (all three)" 0x70
