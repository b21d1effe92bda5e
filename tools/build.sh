#!/usr/bin/env bash
# Builds the Windows binaries (x64 and i686) and the native core tests.
#   tools/build.sh [native|sanitize|fuzz|win64|win32|package]...   (default: all of them)
# package makes the installer and the portable zip from win64 and win32 (tools/package.sh).
# SHIPPED_ONLY=1 builds only the four shipped binaries of win64 and win32.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(native sanitize fuzz win64 win32 package)

# A compiler cache, when there is one, makes rebuilds and other checkouts cheap; paths
# below the checkout are kept relative so every checkout shares its entries. The cache
# keeps the compiling folder in its key (after the build's path maps): objects carry it
# in their debug information, which must not depend on who compiled first.
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

configure_and_build() {
    local dir=$1 only=$2; shift 2
    local build_targets=()
    [ "${SHIPPED_ONLY:-}" = 1 ] && build_targets=(--target $only)
    cmake -S . -B "$dir" "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" "${build_targets[@]}"
}

for t in "${targets[@]}"; do
    case $t in
    native) configure_and_build build/native all -DCMAKE_BUILD_TYPE=Debug ;;
    sanitize) configure_and_build build/native-sanitize all -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON ;;
    fuzz) configure_and_build build/fuzz all -DCMAKE_BUILD_TYPE=Debug -DFUZZ=ON \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ;;
    win64) configure_and_build build/win64 "Belmor Vantora Ostrel" -DCMAKE_BUILD_TYPE=MinSizeRel \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-x86_64.cmake" ;;
    win32) configure_and_build build/win32 Rindle -DCMAKE_BUILD_TYPE=MinSizeRel \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" ;;
    package) tools/package.sh build/win64 build/win32 build/package ;;
    *) echo "unknown build: $t" >&2; exit 2 ;;
    esac
done
