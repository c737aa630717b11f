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

source "$(dirname "$0")/private_x_server.sh"

if [ "$mode" = wm ]; then
  openbox >"$out/openbox.log" 2>&1 &
  pids+=($!)
  sleep 1
fi
"$tuk" "$@" >"$out/tuk.log" 2>&1 &
pids+=($!)
# Polled: xdotool's own --sync wait can fail with BadWindow while a window manager reparents.
window=
for _ in $(seq 150); do
  window=$(xdotool search --name '^TUK$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no TUK window"; cat "$out/tuk.log"; exit 5; }
# Whether the screen pixel at X Y shows something (the bars and an empty screen are black).
lit() {
  local rgb
  rgb=$(import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -1)
  [ -n "$rgb" ] && [ $((16#${rgb:1:2} + 16#${rgb:3:2} + 16#${rgb:5:2})) -gt 30 ]
}
# Waits (up to 30 s: a sanitizer build on a busy machine starts slowly) until the screen pixel at
# X Y is lit (want=1) or dark (want=0), then a little more for the picture to settle.
wait_for() {
  for _ in $(seq 100); do
    if lit "$1" "$2"; then [ "$3" = 1 ] && break; else [ "$3" = 0 ] && break; fi
    sleep 0.3
  done
  sleep 0.5
}
# A point inside the fullscreen picture (x 437 to 842) but beside the window tells the two apart.
# full: it is lit; window: it is dark again and the window's middle is lit.
settle() {
  if [ "$1" = full ]; then
    wait_for 445 360 1
  else
    wait_for 445 360 0
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wait_for $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) 1
  fi
}
shot() {
  import -window root "$out/$1.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "geometry $1 $X $Y $WIDTH $HEIGHT"
}
settle window
shot 0
for step in 1 2 3; do
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key F11
  if [ "$step" = 2 ]; then settle window; else settle full; fi
  shot "$step"
done
