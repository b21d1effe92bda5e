#!/usr/bin/env bash
# Builds the suite and runs it under Wine: Belmor.exe with the engine Vantora.dll (and
# the hook library Ostrel.dll, once it is built) beside it, in a Wine virtual desktop.
# On your display when there is one; else on a virtual display with a short scripted
# tour whose screenshots land in build/win64/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh win64 >/dev/null
cd build/win64/bin
if [ -n "${DISPLAY:-}" ]; then
    export WINE_SESSION_KEEP_DISPLAY=1
    echo "Starting Belmor.exe; end it with \"Exit keyboard program\" from its tray icon's menu."
    ../../../tools/wine-session.sh .. ../../../tools/wine-desktop.sh CorvoMedia Belmor.exe
else
    ../../../tools/wine-session.sh .. ../../../tools/tour.sh ../screenshots
fi
