#!/usr/bin/env bash
# Runs the real `tuk` window on a private X server (Xvfb, 1280x720, no window manager), moves and
# resizes it, closes it, and launches it again with the same data folder and no --window.
# Prints "geometry first|second X Y W H" as seen by the X server.
# Usage: window_placement.sh TUK_EXECUTABLE OUT_DIR
set -uo pipefail
tuk="$1"; out="$2"
mkdir -p "$out"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/deps.sh installs it)"; exit 3; }
done
source "$(dirname "$0")/private_x_server.sh"

launch() {
  "$tuk" --data-dir "$out/data" "$@" >>"$out/tuk.log" 2>&1 &
  tuk_pid=$!
  # Polled: xdotool's own --sync wait can fail with BadWindow while a window manager reparents.
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --name '^TUK$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "no TUK window"; cat "$out/tuk.log"; exit 5; }
  sleep 1
}
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "geometry $1 $X $Y $WIDTH $HEIGHT"
}
launch --window 360x640
xdotool windowsize "$window" 300 600
xdotool windowmove "$window" 150 60
sleep 1
geometry first
kill -TERM "$tuk_pid"; wait "$tuk_pid"
launch
geometry second
kill -TERM "$tuk_pid"; wait "$tuk_pid"
