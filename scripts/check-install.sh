#!/usr/bin/env bash
# Checks the desktop install as a packager would: installs a build into a temporary prefix,
# validates the .desktop entry and the AppStream metainfo, checks the protected files went in
# enciphered, runs the installed game (one headless bot run) from a folder outside the source
# tree, and builds the Debian package. Usage: scripts/check-install.sh [preset]  (default: ci)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
scripts/deps.sh install
build="build/$preset"
[ -f "$build/CMakeCache.txt" ] || { cmake --preset "$preset" >/dev/null; }
cmake --build --preset "$preset"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }
for f in bin/tuk bin/tuk-sim share/applications/org.tukgame.tuk.desktop \
         share/icons/hicolor/256x256/apps/org.tukgame.tuk.png share/icons/hicolor/scalable/apps/org.tukgame.tuk.svg \
         share/metainfo/org.tukgame.tuk.metainfo.xml share/tuk/config/game_config.json \
         share/tuk/character/character_package.json share/tuk/screenshots/normal.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/share/tuk/plain" ] || fail "the plain configuration sources were installed"
for f in config/game_config.json config/plugin_config.json character/character_package.json; do
  [ "$(head -c 1 "$prefix/share/tuk/$f")" != "{" ] || fail "share/tuk/$f is installed as plain JSON"
done
desktop-file-validate "$prefix/share/applications/org.tukgame.tuk.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tukgame.tuk.metainfo.xml"

# The installed game and simulator find their assets from their prefix, from anywhere.
outside="$work/elsewhere"
mkdir -p "$outside"
line="$(cd "$outside" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$prefix/bin/tuk" --headless --bot --seed 1 --data-dir "$outside/data")"
[[ "$line" =~ ^score\ [0-9]+\ level\ [0-9]+ ]] || fail "the installed tuk did not play a run: '$line'"
echo "installed tuk played: $line"
sim="$(cd "$outside" && "$prefix/bin/tuk-sim" --runs 4 --jobs 2 --quiet)"
grep -q 'runs/s' <<<"$sim" || fail "the installed tuk-sim did not simulate: '$sim'"

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb="$(ls "$work"/deb/*.deb)"
contents="$(dpkg-deb -c "$deb")"
grep -q './usr/bin/tuk$' <<<"$contents" || fail "the .deb has no usr/bin/tuk"
grep -q './usr/share/tuk/config/game_config.json$' <<<"$contents" || fail "the .deb has no assets"
grep -q 'libsdl2-mixer' <<<"$(dpkg-deb -f "$deb" Depends)" || fail "the .deb does not depend on SDL_mixer (opened at run time)"
echo "check-install: ok ($(basename "$deb"): $(dpkg-deb -f "$deb" Depends))"
