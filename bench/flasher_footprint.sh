#!/usr/bin/env bash
# CPU time and resident memory of the word flasher while it flashes a
# 20,000-word book of the shipped data for 60 seconds on a private X server.
# Usage: bench/flasher_footprint.sh [build dir] [shipped data folder] [seconds]
# Prints the CPU seconds used in the sampled time and the largest VmRSS seen.
set -euo pipefail
build=${1:-build}
shipped=${2:-/work/shipped}
secs=${3:-60}
prog=$build/bin/tidelex2003
[ -x "$prog" ] || { echo "no $prog: build first"; exit 1; }
for t in Xvfb xdotool; do command -v $t >/dev/null || { echo "$t is not installed"; exit 1; }; done
[ -d "$shipped/bdclib" ] || { echo "no shipped data in $shipped"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

home=$work/prog
mkdir -p "$home"
for d in "$shipped"/*; do
  n=$(basename "$d")
  case "$n" in
    dictlib|wdpron2|sound|font|doc) ln -s "$d" "$home/$n" ;;
    bdclib) cp -a "$d" "$home/$n" ;;
  esac
done
mkdir -p "$home/bench.ile"
# A 20,000-word book: the largest shipped book's index repeated.
big=$(ls -S "$home"/bdclib/*.lib | head -1)
base=${big%.lib}
python3 - "$base" "$home/bdclib/big0" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
out = (data * (80000 // len(data) + 1))[:80000]
open(sys.argv[2], 'wb').write(out)
PY
cp "$big" "$home/bdclib/big0.lib"

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data TMPDIR=$work/tmp
mkdir -p "$XDG_CONFIG_HOME/lexor2003" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[User]\nname=bench\n' > "$XDG_CONFIG_HOME/lexor2003/lexor2003.ini"
printf '[Settings]\nShow Tips at Startup=0\n[BdcSettings]\nStartupMode=1\nPosition=2\n' \
  > "$XDG_CONFIG_HOME/lexor2003/tidelex2003.ini"

n=$((400 + $$ % 300))
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=:$n
sleep 1
LEXOR_HOME=$home QT_QPA_PLATFORM=xcb "$prog" big0 Big 0 >/dev/null 2>&1 &
pid=$!
pids+=($pid)
# Messages at start (no sound card here) are answered with Enter.
for _ in 1 2 3; do sleep 1; xdotool key Return 2>/dev/null || true; done
sleep 3
kill -0 $pid 2>/dev/null || { echo "the flasher ended early"; exit 1; }
tck=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' /proc/$pid/stat; }
c0=$(cpu)
maxrss=0
for ((i = 0; i < secs; i++)); do
  sleep 1
  r=$(awk '/VmRSS/{print $2}' /proc/$pid/status)
  [ "$r" -gt "$maxrss" ] && maxrss=$r
done
c1=$(cpu)
awk -v a="$c0" -v b="$c1" -v t="$tck" -v s="$secs" \
  'BEGIN { printf "flasher: %.2f CPU seconds in %d s of flashing (%.2f%%)\n", (b - a) / t, s, 100 * (b - a) / t / s }'
awk -v r="$maxrss" 'BEGIN { printf "flasher: largest resident set %.1f MB\n", r / 1024 }'
