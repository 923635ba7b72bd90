#!/usr/bin/env bash
# Builds a small gallery with gallerytool and opens its page in the emulator: picture 0 must load.
set -euo pipefail
bin=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/gallery-player.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pics"
"$bin/gallery_fixture_pictures" "$work/pics" 3
HOME=$work "$bin/gallerytool" build --pictures "$work/pics" --out "$work/out" >/dev/null
out=$("$src/tools/player/run-swf" "$work/out/Flash.html" --timeout 15 || true)
echo "$out"
grep -q "request: .*/photo/1\.jpg" <<<"$out"
