#!/usr/bin/env bash
# CPU share of the shooting game's window while words fall at the fastest
# speed, measured over 30 s (or $1 s) on a private Xvfb.
# Usage: bench/skyraid_cpu.sh <build folder configured with -DLEXOR_BENCH=ON> [seconds]
set -euo pipefail
build=${1:?usage: skyraid_cpu.sh <build folder> [seconds]}
secs=${2:-30}
exe=$build/bench/skyraid_cpu
[ -x "$exe" ] || exe=$build/bin/skyraid_cpu
base=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$base"' EXIT
for n in $(seq 40 99); do [ -e /tmp/.X$n-lock ] || { disp=$n; break; }; done
Xvfb ":$disp" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
mkdir -p "$base/config" "$base/run"
chmod 700 "$base/run"
DISPLAY=":$disp" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$base/config" XDG_RUNTIME_DIR="$base/run" "$exe" "$secs"
