#!/usr/bin/env bash
# Every budgeted figure in one run, then one table of them: figure, measured,
# baseline (medians), ratio (the median of the per-pair ratios: interleaved
# repetitions of the benchmark programs, pairs of starts, rounds of the
# wake-up check), its spread (lowest [quartiles] highest (pairs)), budget and
# verdict. Each program's own output goes to <log folder>/<program>.txt.
# Usage: bench/all.sh [Release build dir] [shipped data folder] [log folder]
# A relative folder given is taken from the folder the script was started
# in; the default build folder is the tree's build-rel, wherever it starts.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-rel}
shipped=${2:-/work/shipped}
logs=${3:-$(mktemp -d)}
mkdir -p "$logs"
# Absolute from here on: the programs run in the log folder, the scripts
# below change folders of their own.
build=$(cd "$build" && pwd) || { echo "no build folder $build"; exit 1; }
logs=$(cd "$logs" && pwd)
if [ -d "$shipped" ]; then shipped=$(cd "$shipped" && pwd); fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; logs in $logs"
status=0
for p in bench_dict bench_import bench_book bench_review bench_draw; do
  (cd "$logs" && QT_QPA_PLATFORM=offscreen "$build/bin/$p" --benchmark_color=false > "$logs/$p.txt" 2>&1) || status=1
done
bash "$here/startup.sh" "$build" "$shipped" > "$logs/startup.txt" 2>&1 || status=1
bash "$here/flasher_wakeups.sh" "$build" > "$logs/wakeups.txt" 2>&1 || status=1
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
{
  echo "figure|measured|baseline|ratio|spread: min [q1-q3] max (n)|budget|verdict"
  cat "$logs"/*.txt | sed -n 's/^TABLE|//p'
} | column -t -s'|'
exit $status
