#!/usr/bin/env bash
# Installs the Debian 12 packages Tolm needs to build, test and run.
# Installs only what is missing; needs root (or sudo) when something is.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libfontconfig-dev dbus-daemon
  fonts-material-design-icons-iconfont fonts-dejavu-core
  trash-cli xvfb xauth desktop-file-utils e2fsprogs
  openbox trayer xdotool x11-utils stress-ng
  xfsprogs btrfs-progs bindfs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
