#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the program and every carried file
# are where the program looks for them, that the movies and pictures are what their names say,
# and that every link of the help pages leads to an installed file.
# usage: InstallTest.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 src=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
passed=0 failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }
has() { [[ -s $prefix/$1 ]] && ok || bad "missing $1"; }
magic() { # FILE HEX: the file starts with these bytes
  [[ $(head -c $((${#2} / 2)) "$prefix/$1" 2>/dev/null | od -An -tx1 | tr -d ' \n') == "$2" ]] && ok ||
    bad "$1 does not start with $2"
}

if ! cmake --install "$build" --prefix "$prefix" >/dev/null; then
  echo "FAIL: cmake --install"
  echo "0 passed, 1 failed"
  exit 1
fi
data=share/tovarel
[[ -x $prefix/bin/tovarel ]] && ok || bad "bin/tovarel not installed"
has $data/emulator/ruffle.js

# Themes: every source .pref gives a movie, its settings and its snapshot.
for pref in "$src"/resources/themes/*.pref; do
  n=$(basename "$pref" .pref)
  has $data/Theme/$n.pref
  magic $data/Theme/$n.swf 43575308   # "CWS", version 8
  magic $data/Theme/$n.jpg ffd8ff
done
has $data/Theme/White_ThumbPhoto.jpg
for i in 0 1 2 3 4 5 6 7; do magic $data/Theme/effect$i.swf 43575308; done
for i in 0 1 2 3 4 5; do magic $data/Theme/thumbstyle$i.swf 43575308; done
has $data/Theme/blank.html
ls "$prefix"/$data/Theme/photo/*.jpg >/dev/null 2>&1 && ok || bad "no sample pictures in Theme/photo"
ls "$prefix"/$data/Theme/music/*.mp3 >/dev/null 2>&1 && ok || bad "no music in Theme/music"

for f in ShanShan.mp3 framework.as swfurle.html swfurlj.html; do has $data/rsc/$f; done
for f in index 1photo 2theme 3publish jump/gocrop jump/goautocrop jump/gopref0 jump/gopref1 jump/gopref2 \
         jump/gousertheme jump/gopickcolor; do
  has $data/helpflash/$f.html
done
has $data/flashtest/index.html
magic $data/flashtest/flashtest.swf 43575308
grep -q 'src="flashtest.swf"' "$prefix/$data/flashtest/index.html" && ok || bad "flashtest page embeds no flashtest.swf"

# Links and style sheets of the help pages.
while IFS= read -r page; do
  dir=$(dirname "$page")
  for ref in $(grep -o -E '(href|src)="[^"#:]+"' "$page" | sed -E 's/^(href|src)="//; s/"$//'); do
    [[ -e $dir/$ref ]] && ok || bad "${page#"$prefix"/}: broken link $ref"
  done
done < <(find "$prefix/$data/helpflash" -name '*.html')

echo "$passed passed, $failed failed"
((failed == 0))
