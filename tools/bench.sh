#!/usr/bin/env bash
# Benchmarks (figures and ratios, no pass or fail); not part of tools/test.sh.
#   tools/bench.sh            all of them
#   tools/bench.sh latency    only the key latency
#   Latency: a key's trip to its effect in the window in front, bare, with an empty
#   low-level hook and with the suite, side by side (tests/e2e/latency_bench.sh).
#   Ostrel.dll: the hook procedure's work per key event next to an empty PostMessage.
#   Vantora.dll: a banner-only key event while the banner is up and while it is hidden,
#   each next to the bare Win32 work of that kind (draw; show without activation and draw).
#   Belmor.exe idle: wake-ups a second with the lock-key icons off and on.
#   Soak: 100,000 key events (SOAK_EVENTS) through the real Belmor.exe and Vantora.dll;
#   the host process's handles, memory, objects, windows and threads before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh win64 >/dev/null
echo "== key latency (bare, empty hook, Belmor.exe with Vantora.dll and Ostrel.dll), under Wine"
tools/wine-session.sh build/win64 tests/e2e/latency_bench.sh build/win64
[ "${1:-}" = latency ] && exit 0
echo "== keyboard hook (Ostrel.dll), under Wine"
tools/wine-session.sh build/win64 wine build/win64/bin/hook_bench.exe
echo "== key banner (Vantora.dll), under Wine"
tools/wine-session.sh build/win64 bash -c 'cd build/win64/bin/wintests && wine ./banner_bench.exe'
echo "== idle suite (Belmor.exe, Vantora.dll, Ostrel.dll), under Wine: wake-ups a second"
tools/wine-session.sh build/win64 tools/idle-wakeups.sh build/win64
echo "== soak of the real host and engine, under Wine"
tools/wine-session.sh build/win64 tests/e2e/soak_bench.sh build/win64
