#!/usr/bin/env bash
# Runs a command in a Wine session on a desktop of two monitors: 1024 x 768 (primary)
# and 800 x 600 right of it. Xvfb cannot place its screens side by side, so this uses
# Xorg with its dummy driver (tests/monitors/two-monitors.conf) and switches on the
# second output with xrandr; Wine then reports two monitors.
#   tests/monitors/run.sh BUILD_DIR command [args...]
set -euo pipefail
build=$(realpath "$1"); shift
here=$(dirname "$(realpath "$0")")
tools=$(realpath "$here/../../tools")

# A free display number: Xorg has no -displayfd of Xvfb's kind that works without a tty.
for n in $(seq 90 140); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
display=":$n"
log="$build/two-monitors-xorg.log"
Xorg "$display" -config "$here/two-monitors.conf" -noreset -nolisten tcp -logfile "$log" \
    </dev/null >/dev/null 2>&1 &
xorg_pid=$!
trap 'kill "$xorg_pid" 2>/dev/null || true; wait "$xorg_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do DISPLAY=$display xrandr >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
xrandr --addmode DUMMY1 800x600
xrandr --output DUMMY1 --mode 800x600 --right-of DUMMY0
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || { echo "no second monitor" >&2; exit 1; }
# The Wine session on this display (its desktop process takes the monitors it finds).
CORVO_TWO_MONITORS=1 WINE_SESSION_KEEP_DISPLAY=1 "$tools/wine-session.sh" "$build" "$@"
