#!/usr/bin/env bash
# Starts a program offscreen in an empty program folder and checks that it
# comes up and keeps running (a modal message about missing data is fine)
# instead of crashing. Usage: smoke.sh <program> [seconds]
set -u
prog=$1
secs=${2:-8}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QT_QPA_PLATFORM=offscreen LEXOR_HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
timeout -s TERM "$secs" "$prog"
rc=$?
# 124: still running when the time was up, which is what a window program does.
if [ "$rc" -eq 124 ] || [ "$rc" -eq 0 ]; then
  echo "smoke: $prog ran (rc=$rc)"
  exit 0
fi
echo "smoke: $prog ended with $rc"
exit 1
