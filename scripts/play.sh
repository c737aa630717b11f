#!/usr/bin/env bash
# Builds TUK and starts it: in a window when there is a display, otherwise as a headless demo.
# Extra arguments go to the game (see `tuk --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
# One core stays free for the desktop (and for the game once it starts).
cores=$(nproc 2>/dev/null || echo 2)
cmake --build --preset release --target tuk -j "$((cores > 1 ? cores - 1 : 1))"
exec build/release/src/tuk "$@"
