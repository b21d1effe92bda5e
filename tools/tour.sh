#!/usr/bin/env bash
# A short scripted tour of the running suite on a virtual display: starts Belmor.exe
# in a Wine virtual desktop, opens its tray menu and its settings panel, chooses a key
# by its spot on the keyboard picture and gives it another function, closes the panel
# without saving, opens the engine's settings sheet, exits from the menu, and saves a
# screenshot of each step. Run inside wine-session.sh from the
# folder that holds the binaries.
#   tools/tour.sh SCREENSHOT_DIR
set -euo pipefail
tools=$(dirname "$(realpath "$0")")
mkdir -p "$1"
shots=$(realpath "$1")

# Where Wine's task bar puts the first notification icon, and the tray menu's items,
# in a 1024x768 desktop.
icon=(1013 757)
open_item=(930 730)
exit_item=(930 756)
close_box=(773 170)  # of the settings window, centred on the desktop
# Points of the panel: its client area starts at (243, 181) on the desktop.
calculator_spot=(728 398)
function_list=(643 234)

shot() {
    import -window root "$shots/$1.png"
    echo "  screenshot $shots/$1.png: $2"
}
click() { xdotool mousemove "$1" "$2" click 1; sleep 1.5; }

echo "Starting Belmor.exe (engine Vantora.dll beside it)"
"$tools/wine-desktop.sh" CorvoMedia ./Belmor.exe &
belmor=$!
sleep 4
shot 1-started "the program runs hidden; its icon sits in the task bar, bottom right"
click "${icon[@]}"
shot 2-tray-menu "a click on the icon opens its menu"
# Its first item, found from the menu's own rectangle as the last one is below.
if rect=$(wine ./e2e/e2e_probe.exe visible '#32768' '*' 3000 </dev/null | tr -d '\r'); then
    read -r left top width height <<<"$rect"
    click $((left + 40)) $((top + 12))
else
    click "${open_item[@]}"
fi
shot 3-settings "\"Open keyboard setting\" shows the settings panel over the keyboard picture"
click "${calculator_spot[@]}"
shot 4-key-chosen "a click on the Calculator key's spot chooses it: the spot turns green, its picture and function show"
click "${function_list[@]}"
xdotool key Down Return
sleep 1.5
shot 5-function-changed "the Calculator key gets another function from the list"
click "${close_box[@]}"
shot 6-hidden "closing the panel drops the change and only hides it; the program runs on"
# The engine's settings sheet, as a double click on a lock-key icon asks for it.
probe=./e2e/e2e_probe.exe
wine "$probe" settings 0 </dev/null
if wine "$probe" visible '#32770' HotKey 5000 </dev/null >/dev/null; then
    sleep 1
    shot 7-sheet "the engine's settings sheet \"HotKey\" on its Search page"
    wine "$probe" cancel-sheet </dev/null
    wine "$probe" gone '#32770' HotKey 5000 </dev/null || echo "the settings sheet did not close" >&2
else
    echo "the settings sheet did not open" >&2
fi
click "${icon[@]}"
# The menu's place depends on what the task bar holds: its last item is found from the
# menu's own rectangle (left part, clear of the icon's tip).
if rect=$(wine ./e2e/e2e_probe.exe visible '#32768' '*' 3000 </dev/null | tr -d '\r'); then
    read -r left top width height <<<"$rect"
    click $((left + 40)) $((top + height - 12))
else
    click "${exit_item[@]}"
fi
for _ in $(seq 50); do kill -0 "$belmor" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$belmor" 2>/dev/null; then
    echo "Belmor.exe did not end" >&2
    exit 1
fi
shot 8-ended "\"Exit keyboard program\" ended it and took its icon away"
