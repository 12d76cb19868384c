#!/usr/bin/env bash
# Installs the Debian 12 packages the suite needs to build, run and test.
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config
      qt6-base-dev qt6-multimedia-dev libqt6sql6-sqlite libgl-dev
      libsqlite3-dev sqlite3 libespeak-ng-dev espeak-ng-data libmp3lame-dev libxcb1-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-dejavu-core fonts-noto-cjk fonts-sil-charis
      sox libsox-fmt-mp3 xvfb xauth pulseaudio
      qt6-translations-l10n python3-fonttools wordnet-base
      openbox xdotool)
# Optional, for the libFuzzer build of fuzz/ (-DLEXOR_FUZZ=ON with clang), not installed here:
#   clang libclang-rt-14-dev
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
