#!/usr/bin/env bash
# Builds TUK and starts it: in a window when there is a display, otherwise as a headless demo.
# Extra arguments go to the game (see `tuk --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tuk
exec build/release/src/tuk "$@"
