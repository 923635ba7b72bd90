#!/usr/bin/env bash
# The committed theme movies are what their generator makes of today's sources, byte for byte, and
# every committed snapshot shows something (more than a few colours).
# usage: check-themes.sh GALLERYTOOL RESOURCES_DIR
set -uo pipefail
gallerytool=$1 res=$2
here=$(cd "$(dirname "$0")" && pwd)
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
passed=0 failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

if ! "$here/build-themes.sh" "$gallerytool" "$res" "$made"; then
  echo "FAIL: build-themes.sh"
  echo "0 passed, 1 failed"
  exit 1
fi
stale=0
for f in "$made"/*.swf; do
  n=$(basename "$f")
  if [[ ! -f $res/themes/$n ]]; then
    bad "$n is made but not committed"; stale=1
  elif cmp -s "$f" "$res/themes/$n"; then
    ok
  else
    bad "$n differs from the committed one ($(stat -c %s "$f") bytes made, $(stat -c %s "$res/themes/$n") committed)"
    stale=1
  fi
done
for f in "$res"/themes/*.swf; do
  [[ -f $made/$(basename "$f") ]] && ok || { bad "$(basename "$f") is committed but no longer made"; stale=1; }
done
((stale)) && echo "The theme movies are stale: tools/themebuild/make-themes.sh makes them again; commit resources/themes."

for pref in "$res"/themes/*.pref; do
  n=$(basename "$pref" .pref)
  jpg=$res/themes/$n.jpg
  if [[ $(head -c 3 "$jpg" 2>/dev/null | od -An -tx1 | tr -d ' \n') != ffd8ff ]]; then
    bad "$n.jpg is missing or not a JPEG"
    continue
  fi
  colours=$(convert "$jpg" -format %k info: 2>/dev/null || echo 0)
  ((colours > 64)) && ok || bad "$n.jpg is blank ($colours colours)"
done
echo "$passed passed, $failed failed"
((failed == 0))
