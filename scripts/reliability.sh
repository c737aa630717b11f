#!/usr/bin/env bash
# Long runs of the reliability tools, through the whole game: scripts/reliability.sh [preset]
# (default: ci)   KILLS (1000), KILL_POINTS (30), SOAK_RUNS (500), MONKEY_EVENTS (1000000), SEED (1)
# The soak is most useful under the asan preset: scripts/reliability.sh asan (the sanitizer's
# quarantine is kept small there, so that the soak's resident memory still shows a leak's slope).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target tuk-kill tuk-soak tuk-monkey
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=8}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
tools="build/$preset/tools/reliability"
seed="${SEED:-1}"
status=0
"$tools/tuk-kill" --kills "${KILLS:-1000}" --points "${KILL_POINTS:-30}" --seed "$seed" | tail -1 || status=1
# The soak's line per run is left out; its findings, coverage and totals are shown.
"$tools/tuk-soak" --runs "${SOAK_RUNS:-500}" --seed "$seed" | grep -v '^lap ' || status=1
"$tools/tuk-monkey" --events "${MONKEY_EVENTS:-1000000}" --seed "$seed" | grep -v ' events$' || status=1
exit $status
