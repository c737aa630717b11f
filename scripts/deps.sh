#!/usr/bin/env bash
# Installs the Debian packages TUK needs to build, test and run. Safe to run again.
# `scripts/deps.sh fuzz` also installs clang and its libFuzzer runtime (the fuzz preset);
# `scripts/deps.sh install` the validators and packaging tools of scripts/check-install.sh.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  rapidjson-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool openbox imagemagick
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
elif [ "${1:-}" = install ]; then
  packages+=(desktop-file-utils appstream dpkg-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing Debian packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
