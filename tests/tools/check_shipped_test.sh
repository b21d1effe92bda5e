#!/usr/bin/env bash
# tools/check-shipped.sh on two builds of one small C++ program: linked as the suite
# links (-static), it imports only Windows' own libraries; without -static it needs the
# C++ runtime's libraries, and each of them is named as refused.
set -euo pipefail
tool=$(dirname "$0")/../../tools/check-shipped.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#include <iostream>\n#include <string>\nint main() { std::string s = "x"; std::cout << s; }\n' >"$work/p.cpp"
x86_64-w64-mingw32-g++ -O1 "$work/p.cpp" -o "$work/dynamic.exe"
x86_64-w64-mingw32-g++ -O1 -static -static-libgcc -static-libstdc++ "$work/p.cpp" -o "$work/static.exe"
failures=0
check() {
    local label=$1; shift
    if "$@"; then echo "ok: $label"; else echo "FAILED: $label" >&2; failures=$((failures + 1)); fi
}
# The other checks (stripped, version block, manifest) fail for both; only imports count here.
dynamic=$("$tool" 0.0.0 "$work/dynamic.exe" 2>&1 || true)
static=$("$tool" 0.0.0 "$work/static.exe" 2>&1 || true)
check "the C++ runtime is refused" grep -q "dynamic.exe imports libstdc++-6.dll, which is not a library of Windows" <<<"$dynamic"
check "the GCC runtime is refused" grep -q "dynamic.exe imports libgcc_s_seh-1.dll, which is not a library of Windows" <<<"$dynamic"
check "a static build imports only Windows' libraries" test "$(grep -c ' imports ' <<<"$static")" = 0
[ "$failures" -eq 0 ]
