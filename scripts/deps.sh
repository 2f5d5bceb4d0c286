#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its build and its tests need, when any is missing.
# (iproute2 and nftables: the two-homes test builds routers with NAT in network namespaces.)
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libqt6opengl6-dev
  qt6-websockets-dev qt6-httpserver-dev libqt6sql6-sqlite
  dpkg-dev desktop-file-utils appstream
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont
  libgif-dev libjpeg-dev libx11-dev libxrandr-dev
  libgtest-dev libbenchmark-dev
  fontconfig fonts-liberation2 fonts-comic-neue fonts-dejavu-core
  iproute2 nftables
)

# `deps.sh --list` prints the list (scripts/check_deps reads it).
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
