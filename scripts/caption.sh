#!/usr/bin/env bash
# Starts a program under a private Xvfb with openbox and checks the caption
# the window manager sees on its first window (_NET_WM_NAME), byte for byte:
# nothing may be appended to the window's own caption. Skips (77) when Xvfb,
# openbox or xdotool is missing. Usage: caption.sh <program> <caption>
set -u
prog=$1
want=$2
for t in Xvfb openbox xdotool; do
  command -v "$t" >/dev/null || { echo "caption: $t is not installed"; exit 77; }
done
home=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
n=$(( 300 + ($$ * 7) % 400 ))
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
export DISPLAY=":$n"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
# The program starts once the window manager is up, as in a desktop session:
# a window mapped while openbox is still starting can stay unmapped for good
# (a plain Qt window shows it as well as ours), which is the manager's
# start-up, not the program. --startup runs once openbox manages the screen.
ready="$home/wm-ready"
openbox --startup "touch $ready" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -e "$ready" ] && break; sleep 0.05; done
[ -e "$ready" ] || { echo "caption: openbox did not start within 10 s"; exit 1; }
export QT_QPA_PLATFORM=xcb LEXOR_HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home"
export LSAN_OPTIONS="detect_leaks=0"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$prog" >/dev/null 2>&1 &
app=$!
pids+=($app)
got=""
# A loaded machine may show the window before its caption is set: wait up
# to 30 s for the caption asked for, and report the last one seen.
for _ in $(seq 300); do
  w=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
  if [ -n "$w" ]; then got=$(xdotool getwindowname "$w"); [ "$got" = "$want" ] && break; fi
  sleep 0.1
done
if [ "$got" = "$want" ]; then
  echo "caption: \"$got\""
  exit 0
fi
echo "caption: want \"$want\", the window manager sees \"$got\""
exit 1
