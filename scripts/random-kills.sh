#!/usr/bin/env bash
# Kills every save that replaces several files at random moments (300 times
# each unless LEXOR_KILL_TRIALS says otherwise), reopens the folders and prints
# how many runs left the old set, the new set, a mixed or torn set, or
# leftover temporaries (rows: the engine's saves, user-book append and
# replace, the upgrader's books). Too slow for every build: run it by hand.
#   bash scripts/random-kills.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build-test}
cmake --build "$BUILD" -j4 --target engine_tests notebooks_tests upgrade_tests
export LSAN_OPTIONS="suppressions=$ROOT/cmake/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
for t in engine_tests:SaveSetsKilled.DISABLED_RandomMomentKills notebooks_tests:UserBookKilled.DISABLED_RandomMomentKills \
         upgrade_tests:Upgrade.DISABLED_RandomMomentKills; do
  "$BUILD/bin/${t%%:*}" --gtest_also_run_disabled_tests --gtest_filter="${t#*:}" | grep -v '^\[' || true
done
