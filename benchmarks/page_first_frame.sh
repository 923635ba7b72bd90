#!/usr/bin/env bash
# The made page's time from opened to the movie's first frame, in headless chromium with its default
# settings: opened from disk (a file URL) and from a web server on 127.0.0.1. A gallery of COUNT
# pictures embedded in the movie, made with gallerytool; RUNS runs each, the figures and the median.
# usage: benchmarks/page_first_frame.sh [BUILD_DIR] [COUNT] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
count=${2:-12}
runs=${3:-3}
tool=$build/bin/gallerytool
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 1; }
work=$(mktemp -d /tmp/page-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run" "$work/tmp" "$work/pics"
chmod 700 "$work/run"
"$build/bin/gallery_fixture_pictures" "$work/pics" "$count"
HOME=$work/home "$tool" build --pictures "$work/pics" --out "$work/out" --embed >/dev/null
echo "movie: $(stat -c %s "$work/out/Flash.swf") bytes, $count pictures; $(uptime)"
for way in disk http; do
  figures=()
  for _ in $(seq 1 "$runs"); do
    opt=()
    [ "$way" = http ] && opt=(--http)
    out=$(env -u DISPLAY HOME=$work/home XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp \
          "$here/tools/player/open-page" "$work/out/Flash.html" "${opt[@]}" --timeout 120)
    ms=$(sed -n 's/^first-frame-ms: //p' <<<"$out")
    [ -n "$ms" ] || { echo "$way: no first frame: $out" >&2; exit 1; }
    figures+=("$ms")
  done
  median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  echo "$way: ${figures[*]} ms, median $median ms"
done
