#!/usr/bin/env bash
# Builds a small gallery with a credit line and clicks it in the emulator: its address must open
# in a new window, through the button's release action.
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
printf '[ComPref]\nImageSavedInSWF=0\nCreditOn=1\nCredit=Made by us\nCreditURL=credit.html\n' >"$work/p.pref"
make_gallery 3 --pref "$work/p.pref"
echo "<p>credit</p>" >"$work/out/credit.html"
# The movie's height from the page; the credit sits 3 pixels above the bottom, 10 from the left.
height=$(grep -o '<EMBED [^>]*height="[0-9]*"' "$work/out/Flash.html" | grep -o 'height="[0-9]*"' | tr -dc 0-9)
out=$("$src/tools/player/run-swf" "$work/out/Flash.html" --timeout 30 --click "16,$((height - 9))" || true)
echo "$out"
grep -q "popup: /credit.html" <<<"$out"
