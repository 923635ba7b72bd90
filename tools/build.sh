#!/usr/bin/env bash
# Configures and builds everything into build/ (programs in build/bin/).
# Usage: tools/build.sh [-DOPTION=VALUE ...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if [[ ! -d tools/player/node_modules/@ruffle-rs/ruffle ]]; then
  echo "build: tools/player/node_modules is missing: run tools/setup.sh first" >&2
  exit 1
fi
launcher=()
# A compiler cache, where the machine has one, makes rebuilds of other checkouts cheap.
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the checkout, so that another clone of the same sources hits the cache.
  export CCACHE_BASEDIR=$here CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime,time_macros,pch_defines
fi
# Further arguments go to cmake's configure step (tools/test.sh turns warnings into errors).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build build
