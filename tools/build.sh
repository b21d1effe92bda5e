#!/usr/bin/env bash
# Builds the Windows binaries (x64 and i686) and the native core tests.
#   tools/build.sh [native|sanitize|fuzz|win64|win32]...   (default: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(native sanitize fuzz win64 win32)

# A compiler cache, when there is one, makes rebuilds and other checkouts cheap; paths
# below the checkout are kept relative so every checkout shares its entries.
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

configure_and_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

for t in "${targets[@]}"; do
    case $t in
    native) configure_and_build build/native -DCMAKE_BUILD_TYPE=Debug ;;
    sanitize) configure_and_build build/native-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON ;;
    fuzz) configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=Debug -DFUZZ=ON \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ;;
    win64) configure_and_build build/win64 -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-x86_64.cmake" ;;
    win32) configure_and_build build/win32 -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" ;;
    *) echo "unknown build: $t" >&2; exit 2 ;;
    esac
done
