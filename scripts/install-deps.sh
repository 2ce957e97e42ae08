#!/usr/bin/env bash
# Installs everything the builds and tests need on Debian 12, as root.
# Skips the work when every package is already there, so a second run is fast.
set -euo pipefail

native_pkgs=(cmake make g++ git libgtest-dev libbenchmark-dev libgl-dev g++-mingw-w64-i686 binutils-mingw-w64-i686
             xvfb xauth x11-utils xdotool imagemagick python3-pil fonts-dejavu-core
             libx11-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0 x11-xserver-utils xscreensaver xscreensaver-gl
             dpkg-dev procps groff-base nsis clang libfuzzer-14-dev libclang-rt-14-dev
             build-essential debhelper devscripts lintian diffoscope-minimal emscripten chromium
             firefox-esr webkit2gtk-driver python3-selenium)
i386_pkgs=(wine wine32:i386 fonts-wine libxcomposite1:i386 libxcursor1:i386 libxi6:i386
           libxinerama1:i386 libxrandr2:i386 libxrender1:i386 libgl1:i386 libglx-mesa0:i386
           libgl1-mesa-dri:i386)

missing=()
for p in "${native_pkgs[@]}" "${i386_pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
