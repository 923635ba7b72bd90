#!/usr/bin/env bash
# Regenerates the committed sample pictures and sounds under resources/ with carriedgen and lame.
# usage: tools/carriedgen/make-carried.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target carriedgen
gen=$build/bin/carriedgen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rm -f "$here"/resources/photo/*.jpg
"$gen" photos "$here/resources/photo" >/dev/null
"$gen" sounds "$tmp" >/dev/null
mkdir -p "$here/resources/sounds" "$here/resources/music"
cp "$tmp/tick.wav" "$tmp/click.wav" "$here/resources/sounds/"
# Fixed settings and no tag with the encoder's version, so a rerun gives the same bytes.
mp3() { lame --quiet -m m --resample 22.05 -b "$1" --noreplaygain -t --id3v2-only --tt "$3" "$2" "$4"; }
mp3 48 "$tmp/ShanShan.wav" "ShanShan" "$here/resources/sounds/ShanShan.mp3"
for w in "$tmp"/MorningWalk.wav "$tmp"/QuietLake.wav "$tmp"/LittleWaltz.wav; do
  n=$(basename "$w" .wav)
  mp3 64 "$w" "$n" "$here/resources/music/$n.mp3"
done
ls -l "$here"/resources/photo "$here"/resources/sounds "$here"/resources/music
