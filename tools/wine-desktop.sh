#!/usr/bin/env bash
# Runs a Windows program in a Wine virtual desktop of the given name, inside the
# session that wine-session.sh set up; the programs it starts share that desktop (and
# its task bar with the notification area). The exit code is the program's.
#   tools/wine-desktop.sh NAME program.exe [args...]
# Wine 8 takes the desktop from HKCU\Software\Wine\Explorer "Desktop" (the per-program
# setting under AppDefaults is not honoured), so the value is set for this run only;
# run such programs one at a time. WINE_DESKTOP_SIZE (default 1024x768) sizes it.
set -euo pipefail
desktop=$1 program=$2; shift 2
key='HKCU\Software\Wine\Explorer'
wine reg add "$key\\Desktops" /v "$desktop" /d "${WINE_DESKTOP_SIZE:-1024x768}" /f >/dev/null 2>&1
wine reg add "$key" /v Desktop /d "$desktop" /f >/dev/null 2>&1
trap 'wine reg delete "$key" /v Desktop /f >/dev/null 2>&1 || true' EXIT
status=0
wine "$program" "$@" || status=$?
exit $status
