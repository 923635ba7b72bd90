#!/usr/bin/env bash
# Builds the system themes' movies into a theme folder: for each resources/themes/NAME.pref the sample
# movie NAME.swf (built from the sample pictures as a theme), then the effect and thumbnail-style
# previews. No browser takes part: the same sources always give the same files, whatever the order
# of the builds.
# usage: build-themes.sh GALLERYTOOL RESOURCES_DIR THEME_DIR
set -euo pipefail
gallerytool=$1 res=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# What an earlier run made goes first, so a theme taken out of the sources leaves nothing behind.
rm -f "$out"/*.swf
music=("$res"/music/*.mp3)

# build NAME CACHE PREF [extra gallerytool arguments]: the movie of one theme into $out/NAME.swf, its
# resized photos kept in the cache folder CACHE (builds of the same photo sizes share one). The tool
# gets a home of its own: it writes the player's trust file there.
build() {
  local name=$1 cache=$2 pref=$3
  shift 3
  mkdir -p "$work/home-$name"
  if ! HOME=$work/home-$name "$gallerytool" build --pictures "$res/photo" --out "$work/$name" --cache "$work/cache/$cache" \
       --pref "$pref" --embed --template "$@" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    echo "build-themes: $name failed" >&2
    : >"$work/failed-$name"
    return 1
  fi
  cp "$work/$name/Flash.swf" "$out/$name.swf"
}

# spawn COMMAND...: runs the command in the background, as many at once as there are processors.
# The builds are deterministic and write folders of their own.
most=$(nproc)
spawn() {
  while (($(jobs -rp | wc -l) >= most)); do wait -n || true; done
  "$@" &
}

# A copy of a .pref with some keys of [Flash] replaced: derive SRC DEST KEY=VALUE...
derive() {
  local src=$1 dest=$2
  shift 2
  cp "$src" "$dest"
  for kv in "$@"; do
    sed -i "s|^${kv%%=*}=.*|$kv|" "$dest"
  done
}

# Previews: a small photo-only slide show per effect, a small thumbnail page per thumbnail style, each
# kind one after another on the photos of the first.
base=$res/themes/White_ThumbPhoto.pref
effects() {
  for e in 0 1 2 3 4 5 6 7; do
    derive "$base" "$work/effect$e.pref" SlideEffect=$e AutoPlay=1 SWFStyleById=5 MusicON=0 \
      PhotoWd=400 PhotoHt=300 SlideIntervalTime=1 FlashTitleOn=0
    build "effect$e" effects "$work/effect$e.pref" || return 1
  done
}
thumbstyles() {
  for t in 0 1 2 3 4 5; do
    derive "$base" "$work/thumbstyle$t.pref" ThumbStyle=$t SWFStyleById=4 MusicON=0 PhotoWd=400 PhotoHt=300 \
      ThumbWd=90 ThumbHt=60 ROWNUM=2 COLNUM=3 FlashTitleOn=0
    build "thumbstyle$t" thumbstyles "$work/thumbstyle$t.pref" || return 1
  done
}
spawn effects
spawn thumbstyles

i=0
for pref in "$res"/themes/*.pref; do
  name=$(basename "$pref" .pref)
  spawn build "$name" "$name" "$pref" --music "${music[$((i % ${#music[@]}))]}"
  [[ $pref -ef $out/$name.pref ]] || cp "$pref" "$out/$name.pref"
  i=$((i + 1))
done
wait
if compgen -G "$work/failed-*" >/dev/null; then exit 1; fi
echo "build-themes: $i themes, 8 effect and 6 thumbnail-style previews in $out"
