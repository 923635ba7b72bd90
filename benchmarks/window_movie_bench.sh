#!/usr/bin/env bash
# The movie of 100 camera-size pictures (4000x3000) made from the main window against gallerytool
# on the same pictures and options, in one process: ROUNDS rounds alternating the two (default 3);
# each run starts after BENCH_IDLE_MS of idle time (default 6000); prints each round, the medians and
# their ratio.
# usage: benchmarks/window_movie_bench.sh [BUILD_DIR] [COUNT] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
count=${2:-100}
bench=$build/bin/window_movie_bench
tool=$build/bin/gallerytool
for f in "$bench" "$tool"; do [ -x "$f" ] || { echo "no $f: build first" >&2; exit 1; }; done
work=$(mktemp -d /tmp/window-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$here/benchmarks/bench_pictures.sh" "$work" "$count"
echo "$(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$bench" "$work/pics" "$work/run" "$tool" "${3:-3}"
