#!/usr/bin/env bash
# Runs a command at another display scale, inside the session that wine-session.sh set
# up: Wine's "LogPixels" (96 = 100 %, 144 = 150 %, 192 = 200 %) is read when the wine
# server starts, so the server is started afresh before the command and again after it,
# back at 96. Tests run one at a time, so no other program loses its server.
#   tools/wine-dpi.sh DPI command [args...]
set -euo pipefail
dpi=$1; shift
key='HKCU\Control Panel\Desktop'
restart() {
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -w >/dev/null 2>&1 </dev/null || true
    wineserver -p >/dev/null 2>&1 </dev/null
    wine wineboot >/dev/null 2>&1 </dev/null || true
    wine net start rpcss >/dev/null 2>&1 </dev/null || true
}
set_dpi() {
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f /reg:64 >/dev/null 2>&1 </dev/null
    restart
}
trap 'set_dpi 96' EXIT
set_dpi "$dpi"
status=0
"$@" || status=$?
exit $status
