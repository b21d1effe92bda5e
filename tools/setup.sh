#!/usr/bin/env bash
# Installs what building and testing the suite needs on Debian, as root; skips what is
# already there, so a prepared machine pays nothing.
set -euo pipefail

packages=(
    cmake make g++
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    wine wine64 wine32:i386
    xvfb xauth xdotool imagemagick
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    googletest
    clang libclang-rt-14-dev
    pulseaudio
    ccache
    nsis python3
    fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run this as root to install them." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
