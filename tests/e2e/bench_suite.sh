# Sourced by the benchmarks that run the real suite in a Wine desktop of their own
# (latency_bench.sh, soak_bench.sh). The caller sets desktop, saved (a file for the
# prefix's suite settings, put back at the end) and probe_exe.
explorer_key='HKCU\Software\Wine\Explorer'
settings_key='HKCU\Software\Halvo'
belmor=""
reg() { wine reg "$@" /reg:64 >/dev/null 2>&1 </dev/null; }
windows_path() { wine winepath -w "$1" </dev/null 2>/dev/null | tr -d '\r'; }

# Saves the prefix's suite settings once (a run that was killed left them saved already).
save_suite_settings() {
    if [ -f "$saved" ]; then reg delete "$settings_key" /f; reg import "$(windows_path "$saved")"
    elif wine reg query "$settings_key" /reg:64 >/dev/null 2>&1 </dev/null; then
        reg export "$settings_key" "$(windows_path "$saved")" /y
    fi
}
restore_suite_settings() {
    reg delete "$settings_key" /f
    if [ -f "$saved" ]; then reg import "$(windows_path "$saved")"; rm -f "$saved"; fi
}
enter_desktop() {
    wine reg add "$explorer_key\\Desktops" /v "$desktop" /d 1024x768 /f >/dev/null 2>&1 </dev/null
    wine reg add "$explorer_key" /v Desktop /d "$desktop" /f >/dev/null 2>&1 </dev/null
}
leave_desktop() { wine reg delete "$explorer_key" /v Desktop /f >/dev/null 2>&1 </dev/null || true; }
# Ends the started Belmor.exe through its exit command, by force after ten seconds.
stop_suite() {
    if [ -n "$belmor" ] && kill -0 "$belmor" 2>/dev/null; then
        wine "$probe_exe" exit-host >/dev/null 2>&1 </dev/null
        for _ in $(seq 50); do kill -0 "$belmor" 2>/dev/null || break; sleep 0.2; done
        kill "$belmor" 2>/dev/null || true
    fi
    belmor=""
}
