#!/usr/bin/env bash
# Start-up of the main program against a bare Qt Widgets window (menu,
# toolbar, label; bare_window), started in interleaved pairs on a private X
# server, each figure the median of the per-pair ratios with its spread:
# - the time from start to the main window (the splash and any start-up
#   message left with Return), the dictionaries' check list holding both
#   indexes (every start but the first after a change);
# - the first start after the dictionaries changed (an install or an
#   update): before each such pair both index files are touched, so the check
#   list misses and the whole check runs;
# - the resident set with a book loaded: the main window opens with the saved
#   book chosen (the default, the first book of the first shipped class,
#   1b0); 2 s after it maps (fonts, speech warm-up) the learning window is
#   opened from the tool bar (its fourth button, "自由初记", clicked by
#   xdotool at its place in the fixed-size window), which loads the book's
#   index, tags and pages and shows its first page; the resident set when
#   that window maps and 2 s later, against the bare window's 2 s after its
#   own window.
# Usage: bench/startup.sh [Release build dir] [shipped data folder] [pairs]
# (the data folder is what data/build-data.sh made). LEXOR_BENCH_DISPLAY=N
# runs the X server as display :N (by default the first free one from 400).
set -euo pipefail
build=${1:-build-rel}
shipped=${2:-/work/shipped}
pairs=${3:-21}
changed=${LEXOR_BENCH_CHANGED_PAIRS:-7}
booked=${LEXOR_BENCH_BOOK_PAIRS:-5}
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 1; }
for p in lexor2003 bare_window startwatch; do
  [ -x "$build/bin/$p" ] || { echo "no $build/bin/$p: build with -DLEXOR_BENCH=ON first"; exit 1; }
done
build=$(cd "$build" && pwd)
shipped=$(cd "$shipped" && pwd)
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
# The dictionaries are copies of the run's own: their times change.
rm -f "$home/dictlib" && cp -a "$shipped/dictlib" "$home/dictlib"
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

if [ -n "${LEXOR_BENCH_DISPLAY:-}" ]; then
  n=${LEXOR_BENCH_DISPLAY#:}
  if [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; then echo "display :$n is taken"; exit 1; fi
else
  n=$((400 + $$ % 300))
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
fi
Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=:$n QT_QPA_PLATFORM=xcb LEXOR_HOME=$home
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.05; done
sleep 0.2

watch=$build/bin/startwatch
# The learning window (794 x 560) and the main window are the only windows of
# that size; everything smaller is left with Return.
W=780 H=500
# The first run waits for the X server and warms the caches.
for _ in $(seq 40); do "$watch" $W $H "$build/bin/bare_window" >/dev/null 2>&1 && break; sleep 0.1; done
"$watch" $W $H "$build/bin/lexor2003" >/dev/null 2>&1 || true
# One run of startwatch (its arguments); a run that lost its display (a busy
# machine) is tried again.
run() {
  local out
  for _ in 1 2 3; do
    out=$("$watch" "$@" 2>/dev/null) && [ -n "$out" ] && { echo "$out"; return; }
    sleep 0.2
  done
  echo "${@: -1} did not reach its window" >&2
  exit 1
}
# Pairs in alternating order: "<bare> | <main>" per line of the file $1
# (startwatch's numbers); the function $2 runs just before each start of the
# main program, $3 pairs; the rest is startwatch's options for the main
# program (the bare window's resident set is taken 2 s after its window).
pairs_into() {
  local file=$1 before=$2 count=$3 b m
  shift 3
  : > "$file"
  for ((i = 0; i < count; i++)); do
    if ((i % 2)); then
      $before; m=$(run "$@" $W $H "$build/bin/lexor2003"); b=$(run -a 2000 $W $H "$build/bin/bare_window")
    else
      b=$(run -a 2000 $W $H "$build/bin/bare_window"); $before; m=$(run "$@" $W $H "$build/bin/lexor2003")
    fi
    echo "$b | $m" >> "$file"
  done
}
nothing() { :; }
# Both indexes changed more than the check list's two seconds ago, as after
# an install: the list misses them and the whole check runs.
touch_dictionaries() { touch "$home"/dictlib/mivoec.idx "$home"/dictlib/mivoexp.idx; sleep 2.1; }
pairs_into "$work/started" nothing "$pairs"
pairs_into "$work/changed" touch_dictionaries "$changed"
pairs_into "$work/booked" nothing "$booked" -a 2000 -c 'xdotool mousemove --window "$LEXOR_WINDOW" 241 42 click 1'

# Median of per-pair ratios and spread: figure, file, bare column, main column,
# unit, scale, budget (0: none).
report() {
  awk -F'[ |]+' -v what="$1" -v bc="$3" -v mc="$4" -v unit="$5" -v scale="$6" -v budget="$7" '
    function sortn(a, n,   i, j, t) { for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
    function q(a, n, p,   pos, lo) { pos = p * (n - 1) + 1; lo = int(pos); return (lo >= n) ? a[n] : a[lo] + (a[lo + 1] - a[lo]) * (pos - lo) }
    { split($0, half, "|"); nb = split(half[1], b, " "); nm = split(half[2], m, " ")
      n++; r[n] = m[mc] / b[bc]; bv[n] = b[bc]; mv[n] = m[mc] }
    END {
      sortn(r, n); sortn(bv, n); sortn(mv, n)
      med = q(r, n, 0.5)
      verdict = budget > 0 ? ((med <= budget) ? "within" : "OVER") : "figure"
      bud = budget > 0 ? sprintf("%.1fx", budget) : "-"
      printf "%s: %.1f %s / %.1f %s (medians); median of %d per-pair ratios %.2fx (min %.2f, quartiles %.2f-%.2f, max %.2f), budget %s: %s\n", what, q(mv, n, 0.5) / scale, unit, q(bv, n, 0.5) / scale, unit, n, med, r[1], q(r, n, 0.25), q(r, n, 0.75), r[n], bud, verdict
      printf "TABLE|%s|%.1f %s|%.1f %s|%.2fx|%.2f [%.2f-%.2f] %.2f (%d)|%s|%s\n", what, q(mv, n, 0.5) / scale, unit, q(bv, n, 0.5) / scale, unit, med, r[1], q(r, n, 0.25), q(r, n, 0.75), r[n], n, bud, verdict
    }' "$2"
}
echo "sound: $sound"
report "start to main window" "$work/started" 1 1 ms 1 1.5
report "first start after the dictionaries changed" "$work/changed" 1 1 ms 1 0
report "resident set at the main window" "$work/started" 2 2 MB 1024 1.6
report "resident set 2 s after the main window" "$work/booked" 3 3 MB 1024 1.6
report "resident set, book loaded (learning window, first page)" "$work/booked" 3 5 MB 1024 1.6
report "resident set 2 s after the learning window" "$work/booked" 3 6 MB 1024 1.6
