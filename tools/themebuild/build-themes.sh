#!/usr/bin/env bash
# Builds the system themes into a theme folder: for each resources/themes/NAME.pref the sample movie
# NAME.swf (built from the sample pictures as a theme), the .pref beside it and the snapshot NAME.jpg
# taken from the movie playing in the emulator; then the effect and thumbnail-style previews.
# usage: build-themes.sh GALLERYTOOL RUN_SWF RESOURCES_DIR THEME_DIR [JOBS]
set -euo pipefail
gallerytool=$1 runswf=$2 res=$3 out=$4 jobs=${5:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# What an earlier run made goes first, so a theme taken out of the sources leaves nothing behind.
rm -f "$out"/*.swf "$out"/*.pref "$out"/*.jpg
music=("$res"/music/*.mp3)

# build NAME PREF [extra gallerytool arguments]: the movie of one theme into $work/NAME/Flash.swf
build() {
  local name=$1 pref=$2
  shift 2
  if ! "$gallerytool" build --pictures "$res/photo" --out "$work/$name" --cache "$work/cache/$name" \
       --pref "$pref" --embed --template "$@" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    echo "build-themes: $name failed" >&2
    return 1
  fi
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

i=0
themes=()
for pref in "$res"/themes/*.pref; do
  name=$(basename "$pref" .pref)
  build "$name" "$pref" --music "${music[$((i % ${#music[@]}))]}"
  cp "$work/$name/Flash.swf" "$out/$name.swf"
  cp "$pref" "$out/$name.pref"
  themes+=("$name")
  i=$((i + 1))
done

# Previews: a small photo-only slide show per effect, a small thumbnail page per thumbnail style.
base=$res/themes/White_ThumbPhoto.pref
for e in 0 1 2 3 4 5 6 7; do
  derive "$base" "$work/effect$e.pref" SlideEffect=$e AutoPlay=1 SWFStyleById=5 MusicON=0 \
    PhotoWd=400 PhotoHt=300 SlideIntervalTime=1 FlashTitleOn=0
  build "effect$e" "$work/effect$e.pref"
  cp "$work/effect$e/Flash.swf" "$out/effect$e.swf"
done
for t in 0 1 2 3 4 5; do
  derive "$base" "$work/thumbstyle$t.pref" ThumbStyle=$t SWFStyleById=4 MusicON=0 PhotoWd=400 PhotoHt=300 \
    ThumbWd=90 ThumbHt=60 ROWNUM=2 COLNUM=3 FlashTitleOn=0
  build "thumbstyle$t" "$work/thumbstyle$t.pref"
  cp "$work/thumbstyle$t/Flash.swf" "$out/thumbstyle$t.swf"
done

# Snapshots: a few seconds into each theme's movie, fitted into 600 x 450 without enlarging. A
# snapshot of a few colours only means the movie showed nothing, and fails the step.
export runswf work out
# A loaded machine may start the emulator late: a blank snapshot is taken once more, later.
printf '%s\n' "${themes[@]}" | xargs -P "$jobs" -I{} bash -c '
  # The snapshot waits for the first picture'"'"'s transition to end.
  shot() {
    printf "wait 4000\nscreenshot %s\n" "$work/{}.png" >"$work/{}.steps"
    node "$runswf" "$out/{}.swf" --timeout "$1" --steps "$work/{}.steps" >"$work/{}.shot.log" 2>&1 &&
    colours=$(convert "$work/{}.png" -format %k info:) && ((colours > 64))
  }
  { shot 20 || shot 40; } && convert "$work/{}.png" -resize "600x450>" -quality 60 "$out/{}.jpg" ||
  { cat "$work/{}.shot.log" >&2; echo "build-themes: no snapshot of {} (${colours:-0} colours)" >&2; exit 255; }'
echo "build-themes: ${#themes[@]} themes, 8 effect and 6 thumbnail-style previews in $out"
