#!/usr/bin/env bash
# Runs a libFuzzer campaign: scripts/fuzz.sh SECONDS [TARGET...]   (default: every target)
# Each target runs SECONDS on its own worker, from its seeds and corpus. New coverage is merged
# into fuzz/corpus/<target>/ and a crashing input lands in fuzz/regressions/<target>/ (commit
# both; CI replays them). Prints each target's executions and the crash count; exit 1 on a crash.
# FUZZ_JOBS (default 4) targets run at a time. FUZZ_FORK=N runs each target as N libFuzzer
# workers (-fork=N), for a slow target that needs more executions in the same time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}"
shift
scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${FUZZ_BUILD_JOBS:-6}"
build=build/fuzz/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz_*; do targets+=("$(basename "$program" | sed 's/^fuzz_//')"); done
fi
work=build/fuzz/campaign
mkdir -p "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"

run_one() {
  local name=$1 corpus=fuzz/corpus/$1 regressions=fuzz/regressions/$1 scratch=$work/$1
  mkdir -p "$corpus" "$regressions" "$scratch"
  local seeds=()
  while IFS= read -r line; do [ -n "$line" ] && seeds+=("$line"); done < "$build/$name.seeds"
  # Seeds are files; libFuzzer takes folders, so they are linked into one.
  mkdir -p "$scratch/seeds"
  for s in "${seeds[@]}"; do ln -sf "$(realpath "$s")" "$scratch/seeds/$(echo "$s" | md5sum | cut -c1-16)"; done
  local fork=()
  [ "${FUZZ_FORK:-1}" -gt 1 ] && fork=(-fork="$FUZZ_FORK")
  "$build/fuzz_$name" "${fork[@]}" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096 -max_len=1048576 \
    -artifact_prefix="$regressions/" "$scratch/queue" "$corpus" "$scratch/seeds" > "$scratch/log" 2>&1 || true
  # Keep only inputs that add coverage.
  mkdir -p "$scratch/merged"
  "$build/fuzz_$name" -merge=1 "$scratch/merged" "$corpus" "$scratch/queue" > "$scratch/merge.log" 2>&1 || true
  find "$scratch/merged" -type f -size -64k -exec cp -n {} "$corpus/" \;
  local runs crashes
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$scratch/log" | awk '{print $2}' | tail -1)
  # Workers report to the parent, whose status lines start with the total: "#<runs>: cov: ...".
  [ -z "$runs" ] && runs=$(grep -oE '^#[0-9]+:' "$scratch/log" | tr -d '#:' | tail -1)
  crashes=$(grep -cE 'Test unit written to .*/(crash|leak|oom|timeout)-' "$scratch/log" || true)
  echo "$name: ${runs:-0} executions, $crashes crashes (log: $scratch/log)"
}

mkdir -p "$work/queue-root"
for name in "${targets[@]}"; do mkdir -p "$work/$name/queue"; done
export -f run_one
export build work seconds
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_JOBS:-4}" -I{} bash -c 'run_one {}' | tee "$work/summary"
! grep -q ' [1-9][0-9]* crashes' "$work/summary"
