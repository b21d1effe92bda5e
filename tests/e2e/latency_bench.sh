#!/usr/bin/env bash
# Latency benchmark: the time from a key sent with SendInput to its effect in the window
# in front, side by side in one Wine desktop:
#   bare   nothing running but the window in front
#   hook   an empty low-level keyboard hook in another process (the floor of any tool
#          built on such a hook)
#   suite  the real Belmor.exe, Vantora.dll and Ostrel.dll, settings as after installation
# for the letter A, Back (the suite's WM_APPCOMMAND back), Volume Up (passed on by the
# suite), Next Track with no player (passed on too) and Media Stop followed by Back, each
# with long pauses and 150 ms apart, and for A and Volume Up held down (their auto-repeats)
# (tests/e2e/latency_bench.cpp says what is timed).
# The sides take turns, LATENCY_ROUNDS times (default 3), each with LATENCY_PRESSES
# presses of each key (default 15), the same pauses on every side; LATENCY_OPTIONS, below.
# Prints each round's medians, the smaller median of the rounds with the spread (largest
# minus smallest), and the ratios to the hook's. LATENCY_KINDS (e.g. "letter,volume")
# presses only those kinds; LATENCY_SHORT_GAP_MS=0 leaves out the run 150 ms apart.
# Passes or fails nothing. Run inside tools/wine-session.sh (tools/bench.sh does):
#   tests/e2e/latency_bench.sh BUILD_DIR
set -euo pipefail
bin=$(realpath "$1")/bin
bench=$bin/e2e/latency_bench.exe
probe_exe=$bin/e2e/e2e_probe.exe
rounds=${LATENCY_ROUNDS:-3}
presses=${LATENCY_PRESSES:-15}
gap_ms=${LATENCY_GAP_MS:-60}
# After each key but the letter, on every side alike: the suite's banner has gone by then,
# so each press shows it afresh, and no side gets shorter pauses (a program that waited
# longer answers more slowly) than another.
key_gap_ms=${LATENCY_KEY_GAP_MS:-1700}
desktop=CorvoLatency
saved=$WINEPREFIX/corvo-latency-saved.reg
results=$(mktemp)
. "$(dirname "$0")/bench_suite.sh"

hook=""
stop_hook() {
    if [ -n "$hook" ] && kill -0 "$hook" 2>/dev/null; then
        wine "$probe_exe" close CorvoLatencyHook >/dev/null 2>&1 </dev/null
        for _ in $(seq 50); do kill -0 "$hook" 2>/dev/null || break; sleep 0.1; done
        kill "$hook" 2>/dev/null || true
    fi
    hook=""
}
cleanup() {
    set +e
    stop_suite
    stop_hook
    rm -f "$results"
    restore_suite_settings
    leave_desktop
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The suite runs with no settings of its own (as after installation); the prefix's are
# put back at the end.
save_suite_settings
reg delete "$settings_key" /f || true
# LATENCY_OPTIONS sets the suite's "Options" (0x2: no banner), to see what the banner costs.
[ -n "${LATENCY_OPTIONS:-}" ] &&
    reg add 'HKCU\Software\Halvo\Brimlow\CurrentVersion' /v Options /t REG_DWORD /d "$LATENCY_OPTIONS" /f
enter_desktop

# Each side is measured twice a round: with the pauses above, and with keys 150 ms apart
# (LATENCY_SHORT_GAP_MS), where the suite has less time to settle between them; the
# second run's kinds carry "/150" (the held keys are taken from the first run only).
short_gap_ms=${LATENCY_SHORT_GAP_MS:-150}
measure() {  # SIDE ROUND
    wine "$bench" measure "$1" "$presses" "$gap_ms" "$key_gap_ms" ${LATENCY_KINDS:+"$LATENCY_KINDS"} </dev/null 2>/dev/null | tr -d '\r' |
        awk -v round="$2" '$1 == "RESULT" { print round, $2, $3, $4, $5, $6 }' >>"$results"
    [ "$short_gap_ms" -gt 0 ] || return 0
    wine "$bench" measure "$1" "$presses" "$short_gap_ms" "$short_gap_ms" ${LATENCY_KINDS:+"$LATENCY_KINDS"} </dev/null 2>/dev/null | tr -d '\r' |
        awk -v round="$2" '$1 == "RESULT" && $3 !~ /^held/ { print round, $2, $3 "/150", $4, $5, $6 }' >>"$results"
}

echo "Latency: $rounds rounds of bare, empty hook and suite; $presses presses of each key a round"
for round in $(seq "$rounds"); do
    measure bare "$round"

    (cd "$bin/e2e" && exec wine "$bench" hook >/dev/null 2>&1 </dev/null) &
    hook=$!
    wine "$probe_exe" exists CorvoLatencyHook 20000 </dev/null >/dev/null || { echo "the empty hook did not start" >&2; exit 1; }
    measure hook "$round"
    stop_hook

    (cd "$bin" && exec wine ./Belmor.exe >/dev/null 2>&1 </dev/null) &
    belmor=$!
    wine "$probe_exe" exists OstrelHookThread 20000 </dev/null >/dev/null || { echo "Belmor.exe did not start" >&2; exit 1; }
    sleep 2
    measure suite "$round"
    stop_suite
done

# round side kind median_us count missed
awk -v rounds="$rounds" '
function ms(us) { return us < 0 ? "    -" : sprintf("%5.2f", us / 1000) }
{
    key = $2 SUBSEP $3
    median[$1, key] = $4
    if ($6 > 0) missed[key] += $6
    if (!(key in low) || ($4 >= 0 && $4 < low[key])) low[key] = $4
    if (!(key in high) || $4 > high[key]) high[key] = $4
}
END {
    count = split("letter back volume next media letter/150 back/150 volume/150 next/150 media/150 heldA heldvolume",
                  kinds, " ")
    split("bare hook suite", sides, " ")
    label["letter"] = "A"; label["back"] = "Back (action)"; label["volume"] = "Volume Up (passed on)"
    label["next"] = "Next Track (no player)"; label["media"] = "Media Stop, then Back"
    for (k = 1; k <= 5; ++k) label[kinds[k] "/150"] = label[kinds[k]] ", 150 ms"
    label["heldA"] = "A held (repeats)"; label["heldvolume"] = "Volume Up held (repeats)"
    printf "%-30s %-6s", "key", "side"
    for (r = 1; r <= rounds; ++r) printf "  round %d", r
    printf "  smaller  spread  x hook\n"
    for (k = 1; k <= count; ++k) for (s = 1; s <= 3; ++s) {
        key = sides[s] SUBSEP kinds[k]
        if (!(key in low)) continue  # a kind left out
        printf "%-30s %-6s", (s == 1 ? label[kinds[k]] : ""), sides[s]
        for (r = 1; r <= rounds; ++r) printf "  %s ms", ms((r, key) in median ? median[r, key] : -1)
        floor = low[sides[2] SUBSEP kinds[k]]
        ratio = floor > 0 && low[key] >= 0 ? sprintf("%5.2fx", low[key] / floor) : "    -"
        printf "  %s ms  %s ms  %s", ms(low[key]), ms(high[key] - low[key]), ratio
        if (missed[key]) printf "  (%d effects missed)", missed[key]
        printf "\n"
    }
}' "$results"
