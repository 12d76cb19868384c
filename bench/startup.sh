#!/usr/bin/env bash
# Start-up of the main program against a bare Qt Widgets window (menu,
# toolbar, label; bare_window), started in interleaved pairs on a private X
# server: the time from start to the main window (the splash and any start-up
# message left with Return) and the resident set at that moment. The main
# window opens with the user's saved book open (here the default, the first
# book of the first shipped class, 1b0), so that resident set is the one after
# opening a book. Prints the medians and their ratios.
# Usage: bench/startup.sh [Release build dir] [shipped data folder] [pairs]
# (the data folder is what data/build-data.sh made).
set -euo pipefail
build=${1:-build-rel}
shipped=${2:-/work/shipped}
pairs=${3:-21}
for p in lexor2003 bare_window startwatch; do
  [ -x "$build/bin/$p" ] || { echo "no $build/bin/$p: build with -DLEXOR_BENCH=ON first"; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
[ -d "$shipped/dictlib" ] || { echo "no shipped data in $shipped"; exit 1; }
# Without words in the default book the book dialog would ask for another.
[ -s "$shipped/bdclib/1b0" ] || { echo "no default book $shipped/bdclib/1b0"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "${XDG_RUNTIME_DIR:-}" ] && HOME=$work pulseaudio --kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

home=$work/prog
mkdir -p "$home"
for d in "$shipped"/*; do ln -s "$d" "$home/$(basename "$d")"; done
rm -f "$home/bdclib" && cp -a "$shipped/bdclib" "$home/bdclib"
[ -e "$shipped/usernote.mdb" ] && rm -f "$home/usernote.mdb" && cp "$shipped/usernote.mdb" "$home/"
mkdir -p "$home/bench.ile"
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data TMPDIR=$work/tmp
mkdir -p "$XDG_CONFIG_HOME/lexor2003" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[User]\nname=bench\n' > "$XDG_CONFIG_HOME/lexor2003/lexor2003.ini"

# A machine with a sound device, as users have: a private PulseAudio null
# sink when PulseAudio is installed. Without one the program warns "no sound
# card" at every start and the warning is left with Return like the splash.
if command -v pulseaudio >/dev/null; then
  HOME=$work pulseaudio -D -n --exit-idle-time=-1 --load=module-null-sink --load=module-native-protocol-unix
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  sound="a PulseAudio null sink"
else
  sound="no sound device (the warning is left with Return)"
fi

n=$((400 + $$ % 300))
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=:$n QT_QPA_PLATFORM=xcb LEXOR_HOME=$home
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.05; done
sleep 0.2

watch=$build/bin/startwatch
# The first run waits for the X server and warms the caches.
for _ in $(seq 40); do "$watch" 800 500 "$build/bin/bare_window" >/dev/null 2>&1 && break; sleep 0.1; done
"$watch" 800 500 "$build/bin/lexor2003" >/dev/null 2>&1 || true
: > "$work/bare" ; : > "$work/main"
# One timed start; a run that lost its display (a busy machine) is tried again.
timed() {
  local out
  for _ in 1 2 3; do
    out=$("$watch" 800 500 "$build/bin/$1") && { echo "$out" >> "$work/$2"; return; }
    sleep 0.2
  done
  echo "$1 did not reach its window" >&2
  exit 1
}
for ((i = 0; i < pairs; i++)); do
  if ((i % 2)); then
    timed lexor2003 main
    timed bare_window bare
  else
    timed bare_window bare
    timed lexor2003 main
  fi
done
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
bt=$(cut -d' ' -f1 "$work/bare" | median); mt=$(cut -d' ' -f1 "$work/main" | median)
br=$(cut -d' ' -f2 "$work/bare" | median); mr=$(cut -d' ' -f2 "$work/main" | median)
echo "sound: $sound"
awk -v b="$bt" -v m="$mt" -v n="$pairs" 'BEGIN { printf "start to main window: lexor2003 %.1f ms / bare window %.1f ms = %.2fx (budget 1.5x, medians of %d pairs): %s\n", m, b, m / b, n, (m / b <= 1.5) ? "within" : "OVER" }'
awk -v b="$br" -v m="$mr" 'BEGIN { printf "resident set at the main window, saved book (1b0) open: lexor2003 %.1f MB / bare window %.1f MB = %.2fx (budget 1.6x): %s\n", m / 1024, b / 1024, m / b, (m / b <= 1.6) ? "within" : "OVER" }'
