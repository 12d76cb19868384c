#!/usr/bin/env bash
# Starts a program offscreen in an empty program folder with LEXOR_SMOKE_QUIT
# set: it must come up, show its first window (a modal message about missing
# data is fine), end by itself and exit with 0, so that the sanitizers, the
# leak checker included, see a normal end. Usage: smoke.sh <program> [seconds]
# [exit code] (the code a program gives for a start that fails in an empty
# folder, 0 by default)
set -u
prog=$1
secs=${2:-60}
want=${3:-0}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A temp folder of its own as well: the one-copy check of a side program
# listens there, and a copy started by another test or another checkout's
# suite at the same moment must not count as this run's first copy.
export QT_QPA_PLATFORM=offscreen LEXOR_HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
export TMPDIR="$home"
export LEXOR_SMOKE_QUIT=1
# The caches the system's font library keeps until the process ends are not our leaks.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/cmake/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
timeout -s KILL "$secs" "$prog"
rc=$?
if [ "$rc" -eq "$want" ]; then
  echo "smoke: $prog ran and ended by itself"
  exit 0
fi
if [ "$rc" -eq 137 ]; then echo "smoke: $prog did not end by itself within $secs s"; else echo "smoke: $prog ended with $rc"; fi
exit 1
