#!/usr/bin/env bash
# Builds TUK and runs every test. Usage: scripts/test.sh [preset]   (default preset: ci)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
scripts/deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --preset "$preset"
