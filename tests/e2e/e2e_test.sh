#!/usr/bin/env bash
# End-to-end test: the real Belmor.exe, Vantora.dll and Ostrel.dll in a Wine virtual
# desktop, with keys pressed by xdotool as a multimedia keyboard would press them.
# Run inside tools/wine-session.sh (tools/test.sh does):
#   tests/e2e/e2e_test.sh BUILD_DIR
# Screenshots and logs land in BUILD_DIR/bin/test-output/e2e. Every wait is bounded;
# the registry keys it changes are saved first and put back at the end.
set -euo pipefail
bin=$(realpath "$1")/bin
out=$bin/test-output/e2e
probe_exe=$bin/e2e/e2e_probe.exe
front_exe=$bin/e2e/front_window.exe
front_log=$bin/e2e/front_window.log
desktop=CorvoE2E
explorer_key='HKCU\Software\Wine\Explorer'
wait_ms=20000

# The mail program: the self-logging marker, named as the mail detection expects, in a
# folder without spaces (the engine starts a registered command's bare program path).
mail_dir=$WINEPREFIX/drive_c/corvo-e2e
mail_program='C:\corvo-e2e\OUTLOOK.EXE'
mail_log=$mail_dir/OUTLOOK.log
# A player of the suite's table (Winamp's registration), the same marker: step 8.
player_program='C:\corvo-e2e\winamp.exe'
player_log=$mail_dir/winamp.log
# A running player of the table: the front window's program, in Winamp's window class.
player_exe=$bin/e2e/winamp_player.exe
player_window_log=$bin/e2e/winamp_player.log
# Keys this test changes, put back at the end: the registered mail program and the
# suite's user settings (the engine detects the mail program only while no choice is
# stored). The copies live beside the prefix, so a run that was killed before it put
# them back is undone by the next one.
saved_keys=('HKLM\Software\Classes\mailto' 'HKLM\Software\Classes\msgfile' 'HKLM\Software\Classes\Winamp.File'
    'HKCU\Software\Halvo')
saved=$WINEPREFIX/corvo-e2e-saved

rm -rf "$out"
mkdir -p "$out"
failures=0
ok() { echo "  ok: $1"; }
fail() { echo "  FAILED: $1" >&2; failures=$((failures + 1)); }
reg() { wine reg "$@" /reg:64 >/dev/null 2>&1 </dev/null; }
probe() { wine "$probe_exe" "$@" </dev/null; }
saved_file() { echo "$saved/$(echo "$1" | tr '\\' '_')"; }

save_keys() {
    mkdir -p "$saved"
    local key file
    for key in "${saved_keys[@]}"; do
        file=$(saved_file "$key")
        if reg query "$key"; then reg export "$key" "$file.reg" /y; else touch "$file.absent"; fi
    done
}
restore_keys() {
    local key file
    for key in "${saved_keys[@]}"; do
        file=$(saved_file "$key")
        if [ -f "$file.reg" ]; then
            reg delete "$key" /f || true
            reg import "$file.reg" || { echo "could not restore $key from $file.reg" >&2; return 1; }
        elif [ -f "$file.absent" ]; then
            reg delete "$key" /f || true
        fi
    done
    rm -rf "$saved"
}

# Polls a shell condition every 0.1 s for at most the given seconds.
wait_until() {
    local seconds=$1; shift
    for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
    "$@"
}
logged() { grep -qx "$1" "$front_log" 2>/dev/null; }
count_logged() {
    local n
    n=$(grep -cx "$1" "$front_log" 2>/dev/null) || true
    echo "${n:-0}"
}
at_least() { [ "$(count_logged "$1")" -ge "$2" ]; }

belmor="" front="" player=""
cleanup() {
    set +e
    [ -n "$front" ] && kill -0 "$front" 2>/dev/null && probe close CorvoE2EFront >/dev/null 2>&1
    [ -n "$belmor" ] && kill -0 "$belmor" 2>/dev/null && probe exit-host >/dev/null 2>&1
    [ -n "$player" ] && kill -0 "$player" 2>/dev/null && probe close "Winamp v1.x" >/dev/null 2>&1
    for pid in $front $belmor $player; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
        kill "$pid" 2>/dev/null || true
    done
    restore_keys
    wine reg delete "$explorer_key" /v Desktop /f >/dev/null 2>&1 </dev/null || true
    rm -rf "$mail_dir" "$player_exe" "$player_window_log"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

echo "Preparing the prefix: mail program $mail_program, no stored key choices"
[ -d "$saved" ] && { echo "  putting back the keys of an interrupted run"; restore_keys; }
save_keys
for key in "${saved_keys[@]}"; do reg delete "$key" /f || true; done
mkdir -p "$mail_dir"
cp "$bin/wintests/marker/marker.exe" "$mail_dir/OUTLOOK.EXE"
cp "$bin/wintests/marker/marker.exe" "$mail_dir/winamp.exe"
cp "$front_exe" "$player_exe"
reg add 'HKLM\Software\Classes\mailto\shell\open\command' /ve /d "$mail_program /c ipm.note /m \"%1\"" /f
reg add 'HKLM\Software\Classes\msgfile\shell\open\command' /ve /d "\"$mail_program\" /f \"%1\"" /f
# The Caps Lock icon on (option bit 0x10), for step 3c.
reg add 'HKCU\Software\Halvo\Brimlow\CurrentVersion' /v Options /t REG_DWORD /d 16 /f

# Every program started from here on joins one virtual desktop (as tools/wine-desktop.sh
# does for one program).
wine reg add "$explorer_key\\Desktops" /v "$desktop" /d 1024x768 /f >/dev/null 2>&1 </dev/null
wine reg add "$explorer_key" /v Desktop /d "$desktop" /f >/dev/null 2>&1 </dev/null

# Starts Belmor.exe and waits for the hook library's own window, which exists once its
# hook is installed.
start_belmor() {
    (cd "$bin" && exec wine ./Belmor.exe >>"$out/belmor.out" 2>&1 </dev/null) &
    belmor=$!
    probe exists OstrelHookThread "$wait_ms"
}
stop_belmor() {
    probe exit-host || return 1
    for _ in $(seq 100); do kill -0 "$belmor" 2>/dev/null || return 0; sleep 0.2; done
    return 1
}

echo "Starting Belmor.exe with Vantora.dll and Ostrel.dll beside it"
if ! start_belmor; then
    fail "Belmor.exe did not install the keyboard hook"
    exit 1
fi
ok "Belmor.exe runs and Ostrel.dll installed its hook"

key() { xdotool key "$1"; }

# Starts the window in front and gives the Wine desktop the X focus: Wine passes X keys
# on only while its desktop window has it.
start_front() {
    rm -f "$front_log"
    wine "$front_exe" </dev/null >/dev/null 2>&1 &
    front=$!
    wait_until 20 logged "shown foreground 1" || return 1
    local xwindow
    xwindow=$(xdotool search --name "^$desktop - Wine desktop\$" 2>/dev/null | head -1 || true)
    [ -n "$xwindow" ] && xdotool windowfocus "$xwindow"
    xdotool mousemove 300 250
    sleep 0.5
    echo "  in front: $(probe foreground)"
}
stop_front() {
    probe close CorvoE2EFront || true
    for _ in $(seq 50); do kill -0 "$front" 2>/dev/null || return 0; sleep 0.2; done
    return 1
}

echo "Starting the window in front, which logs the keys it receives"
start_front || { fail "the front window did not come to the front"; exit 1; }

echo "1. An unmapped key ('a') reaches the window in front"
key a
if wait_until 5 logged "keydown 41"; then ok "the front window received 'a'"; else fail "'a' did not reach the front window"; fi

# One press of Back: the engine carries it out once (a WM_APPCOMMAND "browser back"
# posted to the window in front), and the key itself never reaches that window (it
# would show as key messages A6 and, through DefWindowProc, a second WM_APPCOMMAND).
back_press() {
    local expected=$1 sentinel=$2 sentinel_vk=$3
    key XF86Back
    wait_until 5 at_least "appcommand 1" "$expected" || true
    # The next key is typed while the banner is still up: it must reach the window in front.
    if probe visible '#32770' 'Previous Page' 1000 >/dev/null; then ok "the banner \"Previous Page\" is up"
    else fail "no banner \"Previous Page\" while the next key is typed"; fi
    key "$sentinel"
    wait_until 5 logged "keydown $sentinel_vk" || true
    sleep 0.5
    local commands; commands=$(count_logged "appcommand 1")
    if [ "$commands" -eq "$expected" ]; then ok "Back carried out once (WM_APPCOMMAND count $commands)"
    else fail "Back: $commands browser-back commands at the window, expected $expected"; fi
    if grep -qE '^key(down|up) A6$' "$front_log"; then fail "the Back key itself reached the window in front"
    else ok "the Back key itself did not reach the window in front"; fi
    if logged "keydown $sentinel_vk"; then ok "the key after it ('$sentinel') still reached the window"
    else fail "'$sentinel' after Back did not reach the window"; fi
}
echo "2. A mapped key (XF86Back) is swallowed and carried out by the suite"
back_press 1 b 42

echo "3. Play/Pause shows the banner \"Play Pause\""
key XF86AudioPlay
if rect=$(probe visible '#32770' 'Play Pause' 5000); then
    import -window root "$out/banner-play-pause.png"
    ok "the banner window \"Play Pause\" is shown at $rect (x y width height)"
    read -r x y w h <<<"$rect"
    # Black ground with white text: mostly dark, with some white.
    read -r mean brightest < <(convert "$out/banner-play-pause.png" -crop "${w}x${h}+${x}+${y}" +repage \
        -colorspace Gray -format '%[fx:mean] %[fx:maxima]\n' info:)
    if awk -v m="$mean" -v b="$brightest" 'BEGIN { exit !(m < 0.5 && b > 0.9) }'; then
        ok "the screenshot shows it (mean brightness $mean, brightest $brightest): $out/banner-play-pause.png"
    else
        fail "the banner's area in the screenshot is not a dark banner with light text (mean $mean, brightest $brightest)"
    fi
else
    import -window root "$out/banner-missing.png"
    fail "no banner \"Play Pause\" appeared"
fi

echo "3b. Keys typed while the banner is up all reach the window in front, which stays active"
key XF86AudioPlay
probe visible '#32770' 'Play Pause' 5000 >/dev/null || fail "no banner \"Play Pause\" before the burst"
xdotool type --delay 30 defg
for vk in 44 45 46 47; do
    if wait_until 5 logged "keydown $vk"; then ok "key $vk arrived while the banner was up"; else fail "key $vk was lost"; fi
done
if grep -qx "active 0" "$front_log"; then fail "the window in front lost the activation to a banner"
else ok "the window in front never lost the activation"; fi

echo "3c. Caps Lock: the hook reports each press and the lock icon follows it (nothing polls)"
caps_check() {
    local expected=$1 seen
    seen=$(probe lock-status 5000 | tr -d '\r') || true
    if [ "$seen" = "$expected" ]; then ok "the Caps Lock icon's status shows \"$seen\""
    else fail "the Caps Lock icon's status shows \"$seen\", expected \"$expected\""; fi
}
caps_start=$(probe lock-status 5000 | tr -d '\r') || true
case $caps_start in
On) caps_then=Off ;;
Off) caps_then=On ;;
*) caps_then=""; fail "the Caps Lock icon's status at start: \"$caps_start\"" ;;
esac
if [ -n "$caps_then" ]; then
    key Caps_Lock
    sleep 0.5
    caps_check "$caps_then"
    key Caps_Lock
    sleep 0.5
    caps_check "$caps_start"
fi

echo "3d. With no player of the suite's table running, media keys go on to the window in front, once per press"
next_before=$(count_logged "keydown B0") play_before=$(count_logged "keydown B3")
key XF86AudioNext
key XF86AudioNext
key XF86AudioPlay
wait_until 5 at_least "keydown B0" $((next_before + 2)) || true
wait_until 5 at_least "keydown B3" $((play_before + 1)) || true
sleep 0.5
next_seen=$(( $(count_logged "keydown B0") - next_before )) play_seen=$(( $(count_logged "keydown B3") - play_before ))
if [ "$next_seen" -eq 2 ] && [ "$play_seen" -eq 1 ]; then
    ok "Next Track reached the window twice and Play/Pause once (WM_APPCOMMAND next track: $(count_logged "appcommand 11"))"
else
    fail "Next Track reached the window $next_seen times for 2 presses, Play/Pause $play_seen times for 1"
fi

echo "4. After a simulated resume (2056, PBT_APMRESUMEAUTOMATIC, to the host window) keys still arrive"
if probe resume; then ok "posted 2056 (18) to the BELMOR window"; else fail "no BELMOR window to post the resume to"; fi
sleep 1
back_press 2 c 43

echo "5. The E-mail key starts the registered mail program"
key XF86Mail
if wait_until 20 test -s "$mail_log"; then
    cp "$mail_log" "$out/mail-program.log"
    ok "the mail program was started: $(head -1 "$mail_log" | tr -d '\r')"
else
    fail "the mail program was not started"
fi
echo "  in front: $(probe foreground)"

cp "$front_log" "$out/front_window.log"

echo "6. Control: with Back taken out of the hook's table (user key A6 = 40) the same press reaches the window"
stop_front || fail "the front window did not end"
if stop_belmor; then ok "Belmor.exe ended from its menu command"; else fail "Belmor.exe did not end"; fi
reg add 'HKCU\Software\Halvo\Brimlow\CurrentVersion\Ostrel\Keys' /v A6 /t REG_DWORD /d 40 /f
if start_belmor && start_front; then
    key XF86Back
    key a
    if wait_until 5 logged "keydown 41" && logged "keydown A6"; then
        ok "the Back key the hook does not map reached the window in front: the checks above would see a leak"
    else
        fail "the Back key the hook does not map did not reach the window in front: the checks above prove nothing"
    fi
else
    fail "Belmor.exe and the front window did not start again"
fi
cp "$front_log" "$out/front_window-control.log"

echo "7. The settings sheet in German and Japanese, chosen by the stored \"Language\""
stop_front || true
stop_belmor || fail "Belmor.exe did not end before the language pictures"
for language in de:2 ja:8; do
    name=${language%%:*}
    reg add 'HKCU\Software\Halvo\Brimlow\CurrentVersion' /v Language /t REG_DWORD /d "${language#*:}" /f
    if ! start_belmor; then fail "Belmor.exe did not start in $name"; continue; fi
    probe tray "$wait_ms" >/dev/null || true
    probe settings 8 || fail "no host window to ask for the settings ($name)"
    if lines=$(probe sheet "$wait_ms"); then
        sleep 1
        lines=$(probe sheet 1000)
        picture=$out/sheet-options-$name.png
        read -r x y w h <<<"$(head -1 <<<"$lines")"
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$picture"
        # Each shown control of the page is drawn: more than one colour in its place.
        flat=0 controls=0
        while read -r cx cy cw ch id; do
            controls=$((controls + 1))
            colours=$(convert "$picture" -crop "${cw}x${ch}+$((cx - x))+$((cy - y))" +repage -format '%k' info:)
            [ "$colours" -ge 2 ] || { flat=$((flat + 1)); echo "  control $id shows one colour" >&2; }
        done < <(tail -n +2 <<<"$lines")
        if [ "$controls" -ge 9 ] && [ "$flat" -eq 0 ]; then ok "the $name sheet shows its $controls controls: $picture"
        else fail "the $name sheet: $controls controls, $flat of them blank ($picture)"; fi
        probe cancel-sheet || fail "could not cancel the $name sheet"
        wait_until 10 sh -c "! wine '$probe_exe' sheet 0 >/dev/null 2>&1 </dev/null" || fail "the $name sheet stayed open"
    else
        import -window root "$out/sheet-missing-$name.png"
        fail "no settings sheet appeared in $name"
    fi
    stop_belmor || fail "Belmor.exe did not end ($name)"
done

echo "8. A chosen player of the table starts on Play/Pause; a running one gets Next Track, which goes no further"
reg add 'HKLM\Software\Classes\Winamp.File\shell\open\command' /ve /d "\"$player_program\" \"%1\"" /f
reg add 'HKCU\Software\Halvo\Brimlow\CurrentVersion\Media' /v MediaSelect /t REG_DWORD /d 7 /f
reg delete 'HKCU\Software\Halvo\Brimlow\CurrentVersion' /v Language /f || true
rm -f "$player_log" "$player_window_log"
if start_belmor && start_front; then
    key XF86AudioPlay
    if wait_until 20 test -s "$player_log"; then ok "Play/Pause started the chosen player: $(head -1 "$player_log" | tr -d '\r')"
    else fail "Play/Pause did not start the chosen player"; fi
    if logged "keydown B3"; then fail "Play/Pause also went on to the window in front"
    else ok "Play/Pause did not also go on to the window in front"; fi
    wine "$player_exe" player </dev/null >/dev/null 2>&1 &
    player=$!
    if wait_until 20 grep -qsx "shown player" "$player_window_log"; then
        sleep 0.5
        key XF86AudioNext
        if wait_until 5 grep -qsx "command 40048" "$player_window_log"; then ok "the running player got Next Track (WM_COMMAND 40048)"
        else fail "the running player did not get Next Track"; fi
        sleep 0.5
        if logged "keydown B0" || grep -qx "keydown B0" "$player_window_log"; then fail "Next Track also went on to Windows"
        else ok "Next Track went no further than the player"; fi
    else
        fail "the player window did not start"
    fi
    probe close "Winamp v1.x" >/dev/null 2>&1 || true
    for _ in $(seq 50); do kill -0 "$player" 2>/dev/null || break; sleep 0.2; done
    cp "$front_log" "$out/front_window-player.log"
    stop_front || true
    stop_belmor || fail "Belmor.exe did not end after the player steps"
else
    fail "Belmor.exe and the front window did not start for the player steps"
fi

echo "Logs of the window in front: $out/front_window.log, $out/front_window-control.log"
if [ "$failures" -ne 0 ]; then
    echo "end-to-end test: $failures failure(s)" >&2
    exit 1
fi
echo "end-to-end test: passed"
