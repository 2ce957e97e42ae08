#!/usr/bin/env bash
# Installs everything the builds and tests need on Debian 12, as root.
# Skips the work when every package is already there, so a second run is fast.
set -euo pipefail

native_pkgs=(cmake make g++ git libgtest-dev libbenchmark-dev libgl-dev g++-mingw-w64-i686 binutils-mingw-w64-i686
             xvfb xauth x11-utils xdotool imagemagick python3-pil fonts-dejavu-core
             libx11-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0 x11-xserver-utils xscreensaver xscreensaver-gl
             dpkg-dev procps groff-base nsis clang libfuzzer-14-dev libclang-rt-14-dev
             build-essential debhelper devscripts lintian diffoscope-minimal emscripten chromium
             firefox-esr webkit2gtk-driver python3-selenium
             g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user-static)
i386_pkgs=(wine wine32:i386 fonts-wine libxcomposite1:i386 libxcursor1:i386 libxi6:i386
           libxinerama1:i386 libxrandr2:i386 libxrender1:i386 libgl1:i386 libglx-mesa0:i386
           libgl1-mesa-dri:i386)
# The Debian package cross-built for another architecture (make deb
# DEB_HOST_ARCH=...), its build dependencies through multiarch, and the
# libraries its program runs with under qemu-user. The tests build it for arm64.
foreign_arches=(arm64)
native_arch=$(dpkg --print-architecture)
asked=${FALDUNE_DEB_HOST_ARCH:-$native_arch}
[ "$asked" = "$native_arch" ] || [[ " ${foreign_arches[*]} " == *" $asked "* ]] || foreign_arches+=("$asked")
cross_pkgs=()
for arch in "${foreign_arches[@]}"; do
    cross_pkgs+=("crossbuild-essential-$arch" "libx11-dev:$arch" "libglu1-mesa-dev:$arch" "libgl-dev:$arch"
                 "libgl1-mesa-dri:$arch" "libglx-mesa0:$arch")
done

missing=()
for p in "${native_pkgs[@]}" "${i386_pkgs[@]}" "${cross_pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
for arch in i386 "${foreign_arches[@]}"; do
    dpkg --print-foreign-architectures | grep -qx "$arch" || $SUDO dpkg --add-architecture "$arch"
done
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
