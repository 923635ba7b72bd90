#!/usr/bin/env bash
# Takes the snapshot NAME.jpg of every theme movie NAME.swf in a theme folder (the previews excepted):
# the movie played a few seconds in the emulator under headless chromium, fitted into 600 x 450
# without enlarging. A snapshot of a few colours only means the movie showed nothing: it is taken
# again with a longer limit, and fails the run when it stays blank.
# usage: snapshot-themes.sh RUN_SWF THEME_DIR [JOBS]
set -euo pipefail
runswf=$1 out=$2 jobs=${3:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
themes=()
for pref in "$out"/*.pref; do themes+=("$(basename "$pref" .pref)"); done
export runswf work out
printf '%s\n' "${themes[@]}" | xargs -P "$jobs" -I{} bash -c '
  # The snapshot waits for the first picture'"'"'s transition to end.
  shot() {
    printf "wait $2\nscreenshot %s\n" "$work/{}.png" >"$work/{}.steps"
    node "$runswf" "$out/{}.swf" --timeout "$1" --steps "$work/{}.steps" >"$work/{}.shot.log" 2>&1 &&
    colours=$(convert "$work/{}.png" -format %k info:) && ((colours > 64))
  }
  { shot 60 4000 || shot 180 8000; } && convert "$work/{}.png" -resize "600x450>" -quality 60 "$out/{}.jpg" ||
  { cat "$work/{}.shot.log" >&2; echo "snapshot-themes: no snapshot of {} (${colours:-0} colours)" >&2; exit 255; }'
echo "snapshot-themes: ${#themes[@]} snapshots in $out"
