#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
bash scripts/deps.sh
BUILD=${LEXOR_TEST_BUILD:-build-test}
LAUNCHER=()
# ccache (when present) lets several checkouts of the tree share compiled objects.
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEXOR_SANITIZE=ON -DLEXOR_TESTS=ON "${LAUNCHER[@]}"
cmake --build "$BUILD" -j "$(nproc)"
cd "$BUILD"
# Leak checks stay on; only what system libraries keep for the whole process is suppressed.
export LSAN_OPTIONS="suppressions=$ROOT/cmake/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
