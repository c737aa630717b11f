#!/usr/bin/env bash
# Runs the real `tuk` window on a private X server (Xvfb, 1280x720), with or without a window
# manager (openbox), presses F11 three times and photographs the whole screen after each step:
# OUT/0.png windowed, OUT/1.png fullscreen, OUT/2.png windowed again, OUT/3.png fullscreen again.
# Prints "geometry N X Y W H" for the window after each step.
# Usage: desktop_session.sh TUK_EXECUTABLE OUT_DIR wm|nowm [tuk options...]
set -uo pipefail
tuk="$1"; out="$2"; mode="$3"; shift 3
mkdir -p "$out"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/deps.sh installs it)"; exit 3; }
done
[ "$mode" = wm ] && { command -v openbox >/dev/null || { echo "missing tool: openbox"; exit 3; }; }

pids=()
cleanup() { for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done; }
trap cleanup EXIT

exec 5> >(cat > "$out/display")
Xvfb -displayfd 5 -screen 0 1280x720x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
display=$(tr -d '[:space:]' < "$out/display")
[ -n "$display" ] || { echo "Xvfb did not start"; cat "$out/xvfb.log"; exit 4; }
export DISPLAY=":$display"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

if [ "$mode" = wm ]; then
  openbox >"$out/openbox.log" 2>&1 &
  pids+=($!)
  sleep 1
fi
"$tuk" "$@" >"$out/tuk.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --name '^TUK$' | head -1)
[ -n "$window" ] || { echo "no TUK window"; cat "$out/tuk.log"; exit 5; }
settle() { sleep 1.5; }
shot() {
  import -window root "$out/$1.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "geometry $1 $X $Y $WIDTH $HEIGHT"
}
settle
shot 0
for step in 1 2 3; do
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key F11
  settle
  shot "$step"
done
