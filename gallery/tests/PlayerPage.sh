#!/usr/bin/env bash
# Builds a small gallery with gallerytool and opens its page in the emulator: picture 0 must load.
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
# the photo shown at once, beside the movie (the main window's defaults show the thumbnails first,
# from the movie)
printf '[Flash]\nSWFStyleById=1\n[ComPref]\nImageSavedInSWF=0\n' >"$work/p.pref"
make_gallery 3 --pref "$work/p.pref"
out=$("$src/tools/player/run-swf" "$work/out/Flash.html" --timeout 15 || true)
echo "$out"
grep -q "request: .*/photo/1\.jpg" <<<"$out"
# The page as a browser without a Flash Player opens it: its own emulator from "player" beside it.
test -f "$work/out/player/ruffle.js"
grep -q 'src="player/ruffle.js"' "$work/out/Flash.html"
shots=${PAGE_SHOTS:-$work}
mkdir -p "$shots"
own=$("$src/tools/player/run-swf" "$work/out/Flash.html" --own-player --timeout 15 --screenshot "$shots/made-page-in-browser.png" || true)
echo "$own"
grep -q "request: .*/photo/1\.jpg" <<<"$own"
