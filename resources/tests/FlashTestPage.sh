#!/usr/bin/env bash
# The Flash check page, played in the emulator as the browser view plays it, shows its movie and
# the movie reports that it runs.
# usage: FlashTestPage.sh PAGE RUN_SWF
set -uo pipefail
page=$1 runswf=$2
shot=$(mktemp --suffix=.png) expect=$(mktemp)
trap 'rm -f "$shot" "$expect"' EXIT
echo "flashtest: playing" >"$expect"
out=$(node "$runswf" "$page" --timeout 10 --expect "$expect" --screenshot "$shot" 2>&1)
passed=0 failed=0
if grep -qx "flashtest: playing" <<<"$out"; then passed=$((passed + 1)); else
  echo "FAIL: the movie did not report; the player said:"; echo "$out"; failed=$((failed + 1))
fi
# The shown area is not one flat colour (the ring and the check mark are drawn).
colours=$(convert "$shot" -format %k info: 2>/dev/null || echo 0)
if ((colours > 8)); then passed=$((passed + 1)); else echo "FAIL: the page shows $colours colours"; failed=$((failed + 1)); fi
echo "$passed passed, $failed failed"
((failed == 0))
