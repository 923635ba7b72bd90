#!/usr/bin/env bash
# Builds a small gallery with gallerytool and opens its page in the emulator: picture 0 must load.
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
make_gallery 3
out=$("$src/tools/player/run-swf" "$work/out/Flash.html" --timeout 15 || true)
echo "$out"
grep -q "request: .*/photo/1\.jpg" <<<"$out"
