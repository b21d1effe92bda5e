#!/usr/bin/env bash
# Install test: the installer and the uninstaller of tools/package.sh, silent, in the
# test prefix. Run inside tools/wine-session.sh (tools/test.sh does):
#   tests/install/install_test.sh WIN64_BUILD PACKAGE_DIR
# 1. Installs with /S, finds the files, the Start menu entry, the Run value and the
#    entry among the user's installed programs; starts the installed Belmor.exe in a
#    Wine desktop and waits for its tray icon; uninstalls with /S while it runs and
#    finds it ended, everything removed but the settings key.
# 2. Installs with /S /NOLOGON (no Run value) and uninstalls with /S /REMOVESETTINGS
#    (settings key and preset play lists gone too).
# 3. Installs into another folder; with a program running from the installed Rindle.exe's
#    place and another one holding Ostrel.dll open, the uninstaller run in place ends the
#    first, fails with code 3 and keeps its entry and the held file; once that is let
#    go, uninstalling again removes everything.
# Every wait is bounded; the settings key is saved first and put back at the end.
set -euo pipefail
build=$(realpath "$1") package=$(realpath "$2")
probe_exe=$build/bin/e2e/e2e_probe.exe
version=$(cat "$build/suite-version.txt")
setup=$package/CorvoMedia-$version-setup.exe
desktop=CorvoInstall
explorer_key='HKCU\Software\Wine\Explorer'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\CorvoMedia'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
settings_key='HKCU\Software\Halvo\Brimlow'
marker_key="$settings_key\\CurrentVersion"
saved=$WINEPREFIX/corvo-install-saved.reg
wait_s=60

failures=0
ok() { echo "  ok: $1"; }
fail() { echo "  FAILED: $1" >&2; failures=$((failures + 1)); }
reg() { wine reg "$@" /reg:64 </dev/null 2>/dev/null; }
# The data of one registry value, or nothing.
reg_value() { reg query "$1" /v "$2" | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
probe() { wine "$probe_exe" "$@" </dev/null; }
unix_path() { wine winepath -u "$1" </dev/null 2>/dev/null | tr -d '\r'; }
windows_path() { wine winepath -w "$1" </dev/null 2>/dev/null | tr -d '\r'; }
windows_env() { wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
# Polls a condition until it holds or the seconds have passed (by the clock: a check
# that starts a Wine program takes a while itself).
wait_until() {
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
not() { ! "$@"; }
key_exists() { reg query "$1" >/dev/null; }
running() { kill -0 "$1" 2>/dev/null; }

install_dir_win="$(windows_env LOCALAPPDATA)\\Programs\\Corvo Media"
install_dir=$(unix_path "$install_dir_win")
shortcut=$(unix_path "$(windows_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Corvo Media.lnk")
shipped=(Belmor.exe Vantora.dll Ostrel.dll Rindle.exe)

# The uninstaller copies itself away and returns at once; it is done when its entry is.
uninstall_in() {
    local program=$1/Uninstall.exe; shift
    [ -f "$program" ] || return 0
    timeout "$wait_s" wine "$program" /S "$@" </dev/null >/dev/null 2>&1 || true
    wait_until "$wait_s" not key_exists "$uninstall_key"
}
uninstall() { uninstall_in "$install_dir" "$@"; }
# The third step's folder: no blank in it, since the uninstaller run in place takes it unquoted.
other_dir_win="$(windows_env LOCALAPPDATA)\\CorvoUninstallTest"
other_dir=$(unix_path "$other_dir_win")
held_ready=$WINEPREFIX/drive_c/corvo-held.ready
rindle_ready=$WINEPREFIX/drive_c/corvo-rindle.ready
rindle_file=$WINEPREFIX/drive_c/corvo-rindle.txt

belmor="" holder="" rindle=""
cleanup() {
    set +e
    for pid in $holder $rindle; do kill "$pid" 2>/dev/null; done
    uninstall_in "$other_dir" >/dev/null 2>&1
    rm -f "$held_ready" "$rindle_ready" "$rindle_file"
    if [ -n "$belmor" ] && running "$belmor"; then
        probe exit-host >/dev/null 2>&1
        wait_until 10 not running "$belmor" || kill "$belmor" 2>/dev/null
    fi
    uninstall >/dev/null 2>&1
    reg delete "$settings_key" /f >/dev/null
    [ -f "$saved" ] && { reg import "$(windows_path "$saved")" >/dev/null; rm -f "$saved"; }
    wine reg delete "$explorer_key" /v Desktop /f >/dev/null 2>&1 </dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

[ -f "$setup" ] || { echo "no installer at $setup; run tools/package.sh" >&2; exit 1; }
echo "Installer $setup, into $install_dir_win"
# What an interrupted run left: its installation and, saved beside the prefix, the
# settings as they were before it.
uninstall
if [ -f "$saved" ]; then reg delete "$settings_key" /f >/dev/null; reg import "$(windows_path "$saved")" >/dev/null
elif key_exists "$settings_key"; then reg export "$settings_key" "$(windows_path "$saved")" /y >/dev/null; fi
reg add "$marker_key" /v InstallTestMarker /d kept /f >/dev/null

# Programs started from here on, the installer and uninstaller included, share one
# virtual desktop: the uninstaller finds the running host there.
wine reg add "$explorer_key\\Desktops" /v "$desktop" /d 1024x768 /f >/dev/null 2>&1 </dev/null
wine reg add "$explorer_key" /v Desktop /d "$desktop" /f >/dev/null 2>&1 </dev/null

echo "1. Silent installation"
if timeout "$wait_s" wine "$setup" /S </dev/null >/dev/null 2>&1; then ok "the installer ended with 0"
else fail "the installer failed or did not end"; fi
for f in "${shipped[@]}"; do
    if cmp -s "$install_dir/$f" "$package/stage/$f"; then ok "$f installed"; else fail "$f missing or different"; fi
done
[ -f "$install_dir/Uninstall.exe" ] && ok "Uninstall.exe installed" || fail "no Uninstall.exe"
[ -f "$shortcut" ] && ok "Start menu entry $(basename "$shortcut")" || fail "no Start menu entry at $shortcut"
run_value=$(reg_value "$run_key" "Corvo Media")
expected_run="\"$install_dir_win\\Belmor.exe\""
[ "$run_value" = "$expected_run" ] && ok "Run value $run_value" || fail "Run value '$run_value', expected '$expected_run'"
for pair in "DisplayName=Corvo Media" "DisplayVersion=$version" "InstallLocation=$install_dir_win" \
            "QuietUninstallString=\"$install_dir_win\\Uninstall.exe\" /S"; do
    name=${pair%%=*} expected=${pair#*=}
    value=$(reg_value "$uninstall_key" "$name")
    [ "$value" = "$expected" ] && ok "installed programs: $name = $value" || fail "$name = '$value', expected '$expected'"
done

echo "   Belmor.exe started from the installed folder"
(cd "$install_dir" && exec wine ./Belmor.exe >/dev/null 2>&1 </dev/null) &
belmor=$!
if probe tray $((wait_s * 1000)); then ok "its tray icon is there"; else fail "no tray icon of the installed Belmor.exe"; fi
# The engine keeps a preset play list here; the user's, so it stays unless asked.
printf 'preset\r\n' >"$install_dir/Belmorpreset1.asx"

echo "   Silent uninstallation while it runs"
if uninstall; then ok "the uninstaller finished (its entry is gone)"; else fail "the uninstaller did not finish in ${wait_s} s"; fi
if wait_until 10 not running "$belmor"; then ok "Belmor.exe ended"; else fail "Belmor.exe still runs"; fi
if probe exists BELMOR 0; then fail "a BELMOR window is still there"; else ok "no BELMOR window"; fi
for f in "${shipped[@]}" Uninstall.exe; do
    [ -e "$install_dir/$f" ] && fail "$f still there" || ok "$f removed"
done
[ -e "$shortcut" ] && fail "the Start menu entry is still there" || ok "Start menu entry removed"
[ -z "$(reg_value "$run_key" "Corvo Media")" ] && ok "Run value removed" || fail "the Run value is still there"
[ "$(reg_value "$marker_key" InstallTestMarker)" = kept ] && ok "settings key kept" || fail "the settings key is gone"
[ -f "$install_dir/Belmorpreset1.asx" ] && ok "preset play list kept" || fail "the preset play list is gone"

echo "2. Silent installation without the start at logon, uninstallation with the settings"
if timeout "$wait_s" wine "$setup" /S /NOLOGON </dev/null >/dev/null 2>&1 && [ -f "$install_dir/Belmor.exe" ]; then
    ok "installed again"
else fail "the second installation failed"; fi
[ -z "$(reg_value "$run_key" "Corvo Media")" ] && ok "/NOLOGON: no Run value" || fail "/NOLOGON wrote a Run value"
if uninstall /REMOVESETTINGS; then ok "uninstalled with /REMOVESETTINGS"; else fail "the second uninstallation did not finish"; fi
key_exists "$settings_key" && fail "/REMOVESETTINGS kept the settings key" || ok "settings key removed"
[ -e "$install_dir" ] && fail "the installation folder is still there: $(ls -A "$install_dir")" || ok "installation folder removed"

echo "3. Uninstallation ends a running Rindle.exe, and fails when a file stays"
if timeout "$wait_s" wine "$setup" /S /NOLOGON "/D=$other_dir_win" </dev/null >/dev/null 2>&1 &&
    [ -f "$other_dir/Belmor.exe" ]; then ok "installed into $other_dir_win"
else fail "the installation into $other_dir_win failed"; fi
rm -f "$held_ready" "$rindle_ready"
: >"$rindle_file"
# The probe stands in for a Rindle.exe that is still at work: it runs from that place.
cp "$probe_exe" "$other_dir/Rindle.exe"
(cd "$other_dir" && exec wine ./Rindle.exe hold 'C:\corvo-rindle.txt' 'C:\corvo-rindle.ready' 120000 \
    >/dev/null 2>&1 </dev/null) &
rindle=$!
wine "$probe_exe" hold "$other_dir_win\\Ostrel.dll" 'C:\corvo-held.ready' 120000 >/dev/null 2>&1 </dev/null &
holder=$!
if wait_until "$wait_s" test -f "$held_ready" -a -f "$rindle_ready"; then ok "Rindle.exe runs, Ostrel.dll is held"
else fail "the stand-ins did not start"; fi
code=0
timeout "$wait_s" wine "$other_dir/Uninstall.exe" /S "_?=$other_dir_win" </dev/null >/dev/null 2>&1 || code=$?
[ "$code" = 3 ] && ok "the uninstaller failed with code 3" || fail "the uninstaller ended with $code, expected 3"
if wait_until 10 not running "$rindle"; then ok "Rindle.exe was ended"; else fail "Rindle.exe still runs"; fi
[ -e "$other_dir/Ostrel.dll" ] && ok "the held Ostrel.dll stays" || fail "the held Ostrel.dll is gone"
for f in Belmor.exe Vantora.dll Rindle.exe; do
    [ -e "$other_dir/$f" ] && fail "$f still there" || ok "$f removed"
done
key_exists "$uninstall_key" && ok "its entry stays for another run" || fail "its entry is gone"
kill "$holder" 2>/dev/null
wait_until 10 not running "$holder" || true
holder=""
if uninstall_in "$other_dir"; then ok "uninstalled again once the file was let go"
else fail "the second uninstallation did not finish"; fi
[ -e "$other_dir" ] && fail "the folder is still there: $(ls -A "$other_dir")" || ok "folder removed"

if [ "$failures" -gt 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
echo "All install checks passed"
