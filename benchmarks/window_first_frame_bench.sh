#!/usr/bin/env bash
# From the click on "make" in the real main window (Xvfb) to the movie's first frame, for 25 and for
# 200 camera-size pictures (4000x3000), ROUNDS rounds each (default 3), each count in a fresh home.
# usage: benchmarks/window_first_frame_bench.sh [BUILD_DIR] [ROUNDS] [COUNTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-3}
shift $(($# > 2 ? 2 : $#))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(25 200)
bench=$build/bin/window_first_frame_bench
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
for n in "${counts[@]}"; do
  work=$(mktemp -d /tmp/first-frame.XXXXXX)
  "$here/benchmarks/bench_pictures.sh" "$work" "$n"
  echo "$n pictures, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
  xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$bench" "$work/pics" "$work/run" "$rounds" || true
  rm -rf "$work"
done
