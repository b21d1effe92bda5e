#!/usr/bin/env bash
# Runs a command at another display scale, inside the session that wine-session.sh set
# up: Wine's "LogPixels" (96 = 100 %, 144 = 150 %, 192 = 200 %) is read when the wine
# server starts, so the server is started afresh for the command, on a virtual display
# of its own as much larger as the scale (a virtual desktop of wine-desktop.sh grows
# the same way), and once more afterwards, back at 96 on the session's display. Tests
# run one at a time, so no other program loses its server.
#   tools/wine-dpi.sh DPI command [args...]
set -euo pipefail
dpi=$1; shift
key='HKCU\Control Panel\Desktop'
session_display=$DISPLAY
xvfb_pid=""
restart() {
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -w >/dev/null 2>&1 </dev/null || true
    wineserver -p >/dev/null 2>&1 </dev/null
    wine wineboot >/dev/null 2>&1 </dev/null || true
    wine net start rpcss >/dev/null 2>&1 </dev/null || true
}
set_dpi() {
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f /reg:64 >/dev/null 2>&1 </dev/null
}
back() {
    set_dpi 96
    export DISPLAY=$session_display
    unset WINE_DESKTOP_SIZE
    restart
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap back EXIT
width=$((1024 * dpi / 96)) height=$((768 * dpi / 96))
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
display=$(tr -d '[:space:]' <"$displayfile")
rm -f "$displayfile"
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
set_dpi "$dpi"
export DISPLAY=":$display" WINE_DESKTOP_SIZE="${width}x${height}"
restart
status=0
"$@" || status=$?
exit $status
