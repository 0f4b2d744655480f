#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zembrane need, if missing.
set -euo pipefail

packages=(
    g++ clang cmake ninja-build pkg-config
    qt6-base-dev libssl-dev libx11-dev libxtst-dev libxi-dev
    libxkbcommon-dev libxkbcommon-x11-dev libicu-dev libglib2.0-dev
    libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
    xvfb xauth xdotool x11-xkb-utils x11-utils openbox fluxbox i3-wm metacity xfwm4 dbus-daemon trayer
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
