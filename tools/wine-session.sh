#!/usr/bin/env bash
# Runs a command with a private Wine prefix under a build folder, a virtual X display
# and a persistent wine server, then stops both.
#   tools/wine-session.sh BUILD_DIR command [args...]
# The prefix is made once per build folder and reused. Nothing here touches ~/.wine.
set -euo pipefail
build=$(realpath "$1"); shift

export WINEPREFIX="$build/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Some kernels cannot run 32-bit programs, and Debian's `wine` starts through a 32-bit
# loader. There every `wine` of the scripts below goes to wine64 instead.
wine64_loader=/usr/lib/wine/wine64
if ! wine --version >/dev/null 2>&1 && "$wine64_loader" --version >/dev/null 2>&1; then
    shim="$build/wine64-shim"
    mkdir -p "$shim"
    printf '#!/bin/sh\nexec %s "$@"\n' "$wine64_loader" >"$shim/wine"
    chmod +x "$shim/wine"
    export PATH="$shim:$PATH" WINELOADER="$wine64_loader"
fi

xvfb_pid=""
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A display of our own: Wine's desktop process keeps the display it started with.
# Xvfb picks a free display number itself, so parallel sessions never collide.
if [ -z "${WINE_SESSION_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
    export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
    rm -f "$displayfile"
    [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }
fi

# A persistent server so each small program starts quickly; its output goes nowhere
# so Wine's background services never hold a caller's pipe open.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
if [ ! -f "$WINEPREFIX/.prepared" ]; then
    wine wineboot -i >/dev/null 2>&1 </dev/null || true
    # Without a window manager, showing a captioned window can stall; unmanaged
    # windows do not.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
    touch "$WINEPREFIX/.prepared"
    # In the session that made the prefix Wine's service manager stays busy with the
    # set-up and cannot start the COM service (a COM call then waits about 15 s); a
    # fresh server starts it like every later session does.
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -w >/dev/null 2>&1 </dev/null || true
    wineserver -p >/dev/null 2>&1 </dev/null
fi
wine wineboot >/dev/null 2>&1 </dev/null || true
# Windows always runs its COM service; here it is started before any test runs.
wine net start rpcss >/dev/null 2>&1 </dev/null || true
# Japanese, Chinese and Korean texts: the face Wine gives the dialogs' fonts (DejaVu
# Sans) has no such letters, and Windows links its own faces to its CJK fonts; here it
# links to the font tools/setup.sh installs, so translated dialogs show and measure
# real letters.
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
if [ -f "$cjk_font" ] && [ ! -f "$WINEPREFIX/.cjk-links-2" ]; then
    for face in "DejaVu Sans" "DejaVu Sans Bold"; do
        for view in 64 32; do
            wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
                /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f /reg:$view >/dev/null 2>&1 </dev/null || true
        done
    done
    touch "$WINEPREFIX/.cjk-links-2"
fi

"$@"
