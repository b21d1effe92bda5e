#!/usr/bin/env bash
# Checks what every shipped binary must carry before it is packaged: stripped, with a
# debug link to its debug file, no PE time stamp, the suite's version block (Rindle.exe
# keeps its own), for the two programs the application manifest, and imports of Windows'
# own libraries only (a lost -static would ship binaries that look for the C++ runtime
# along PATH).
#   tools/check-shipped.sh VERSION FILE...
set -euo pipefail
version=$1; shift
failures=0
fail() { echo "  $1" >&2; failures=$((failures + 1)); }
# Libraries every Windows the suite runs on carries in System32. A new import of the
# suite that is one of them goes here; anything else is linked in statically.
allowed=(advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll
    oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll wtsapi32.dll)
allowed_imports=" ${allowed[*]} "
for file in "$@"; do
    name=$(basename "$file")
    case $(x86_64-w64-mingw32-objdump -f "$file") in
    *pei-x86-64*) prefix=x86_64-w64-mingw32 ;;
    *) prefix=i686-w64-mingw32 ;;
    esac
    headers=$("$prefix-objdump" -h -p "$file")
    while read -r import; do
        [[ "$allowed_imports" == *" ${import,,} "* ]] || fail "$name imports $import, which is not a library of Windows"
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
    grep -q '\.debug_info' <<<"$headers" && fail "$name still carries its debug information"
    grep -q '\.gnu_debuglink' <<<"$headers" || fail "$name does not name its debug file"
    [ -f "$file.debug" ] || fail "$name has no debug file beside it"
    # Start values are stored in the file; zero-filled memory is not. A large .data means a
    # big global got a start value that pulled all of it into the file.
    data_hex=$(awk '$1 ~ /^[0-9]+$/ && $2 == ".data" { print $3; exit }' <<<"$headers")
    data_size=$((16#${data_hex:-0}))
    [ "$data_size" -le 16384 ] || fail "$name carries $data_size bytes of start values (.data); keep big tables zero-filled"
    grep -qE '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970' <<<"$headers" || fail "$name has a time stamp"
    resources=$("$prefix-windres" -i "$file" -O rc 2>/dev/null) || fail "$name has no resources"
    if [ "$name" != Rindle.exe ]; then
        grep -qF 'VALUE "ProductName", "Corvo Media"' <<<"$resources" || fail "$name: product name is not Corvo Media"
        grep -qF "VALUE \"FileVersion\", \"$version\"" <<<"$resources" || fail "$name: file version is not $version"
    fi
    case $name in
    *.exe)
        for part in Microsoft.Windows.Common-Controls PerMonitorV2 asInvoker '>UTF-8</activeCodePage>'; do
            grep -qF "$part" <<<"$resources" || fail "$name: its manifest lacks $part"
        done ;;
    esac
done
[ "$failures" -eq 0 ]
