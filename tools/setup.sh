#!/usr/bin/env bash
# Installs everything the build, the program and the tests need on Debian 12.
# Idempotent and quiet: packages already present are not fetched again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ lld bison flex pkg-config ccache
  zlib1g-dev libjpeg62-turbo-dev libjpeg-turbo-progs libpng-dev libgif-dev libtiff-dev libraw-dev
  libfreetype-dev libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-webengine-dev qt6-webengine-dev-tools
  libqt6webenginecore6-bin libqt6opengl6-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth chromium nodejs npm clang-format
  fonts-dejavu fonts-ipafont fonts-noto-cjk
  imagemagick xdg-utils libxcb1-dev libxcb-xtest0-dev poppler-utils libvips-tools
  libmp3lame0 lame
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good libssl3
  # a light window manager: the focus tests run on a display with one too
  openbox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm may come from elsewhere than Debian; keep what works.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  SUDO=""; [[ $(id -u) -eq 0 ]] || SUDO=sudo
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The player harness: the emulator and the browser driver, pinned.
if [[ ! -d $here/tools/player/node_modules/@ruffle-rs/ruffle || ! -d $here/tools/player/node_modules/playwright-core ]]; then
  echo "setup: installing the player harness packages"
  (cd "$here/tools/player" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
