# Sourced by the window test scripts: starts a private X server (Xvfb, 1280x720) whose display
# the session uses, and stops everything started into `pids` (last first) when the script ends.
# Needs $out (the output folder) set.
pids=()
cleanup() { for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done; }
trap cleanup EXIT

exec 5> >(cat > "$out/display")
Xvfb -displayfd 5 -screen 0 1280x720x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
display=$(tr -d '[:space:]' < "$out/display")
[ -n "$display" ] || { echo "Xvfb did not start"; cat "$out/xvfb.log"; exit 4; }
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER
