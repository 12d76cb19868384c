#!/usr/bin/env bash
# Installs what is missing, builds, installs the program folder with its data
# and starts the main program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${LEXOR_BUILD:-build}
PREFIX=${LEXOR_PREFIX:-$PWD/install}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXOR_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX"
cmake --build "$BUILD" -j "$(nproc)"
cmake --install "$BUILD"
# The shipped data (books, dictionaries, sounds, root libraries, help pages):
# built once into the program folder, reused while its sources are unchanged.
bash data/build-data.sh "$PREFIX" "$BUILD"
if [ ! -x "$PREFIX/lexor2003" ]; then
  echo "Built and installed into $PREFIX; the main program is not part of this build yet."
  exit 0
fi
exec "$PREFIX/lexor2003"
