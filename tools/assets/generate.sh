#!/usr/bin/env bash
# Regenerates the runtime assets under assets/ from the sources in tools/assets/.
# Usage: tools/assets/generate.sh [fonts] [pictures] [skeletons] [sounds]   (default: all)
# The output is deterministic: a rerun with the same Debian packages reproduces the committed files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
packages=(librsvg2-bin optipng lame fontconfig python3 fonts-pc fonts-cherrybomb)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
cd "$here"
python3 -m tukart "$@"
