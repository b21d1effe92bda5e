#!/usr/bin/env bash
# Runs a test program under a copy named for one Windows version that Wine imitates.
#   wine-as-version.sh VERSION EXPECTED_FAMILY program.exe [args...]
set -euo pipefail
version=$1 family=$2 program=$3; shift 3
copy="$(dirname "$program")/as_$version.exe"
cp "$program" "$copy"
wine reg add "HKCU\\Software\\Wine\\AppDefaults\\as_$version.exe" /v Version /d "$version" /f /reg:64 >/dev/null 2>&1
EXPECTED_OS_FAMILY=$family exec wine "$copy" "$@"
