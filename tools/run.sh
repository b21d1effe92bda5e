#!/usr/bin/env bash
# Builds the suite and runs it under Wine: on your display when there is one, else on a
# virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh win64 >/dev/null
[ -n "${DISPLAY:-}" ] && export WINE_SESSION_KEEP_DISPLAY=1
cd build/win64/bin
../../../tools/wine-session.sh .. wine DemoHost.exe
