#!/usr/bin/env bash
# Starts a private PulseAudio server with a null sink (no sound card needed)
# and runs sound_wakeups against it: how often the main thread wakes while a
# word plays, against a 66 ms label timer plus the sink's own period.
# Usage: bench/flasher_wakeups.sh [Release build dir]
set -euo pipefail
build=${1:-build-rel}
shift || true
prog=$build/bin/sound_wakeups
[ -x "$prog" ] || { echo "no $prog: build with -DLEXOR_BENCH=ON first"; exit 1; }
command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed"; exit 1; }
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
cleanup() { pulseaudio --kill 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
pulseaudio -D -n --exit-idle-time=-1 --load=module-null-sink --load=module-native-protocol-unix
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
QT_QPA_PLATFORM=offscreen "$prog" "$@"
