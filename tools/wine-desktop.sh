#!/usr/bin/env bash
# Runs a Windows program in a Wine virtual desktop of the given name, inside the
# session that wine-session.sh set up; the programs it starts share that desktop (and
# its task bar with the notification area). The exit code is the program's.
#   tools/wine-desktop.sh NAME program.exe [args...]
set -euo pipefail
desktop=$1 program=$2; shift 2
exe=$(basename "$program")
wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe\\Explorer" /v Desktop /d "$desktop" /f /reg:64 >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v "$desktop" /d 1024x768 /f /reg:64 >/dev/null 2>&1
exec wine "$program" "$@"
