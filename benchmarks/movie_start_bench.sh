#!/usr/bin/env bash
# From a written movie to its first frame shown in the movie page's browser view: the first movie
# (the emulator loaded with it) and ROUNDS later ones (default 5) in the player that stays loaded.
# usage: benchmarks/movie_start_bench.sh [BUILD_DIR] [MOVIE] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
movie=${2:-$build/share/tovarel/Theme/Black_Blur.swf}
bench=$build/bin/movie_start_bench
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
[ -f "$movie" ] || { echo "no $movie: build the themes first" >&2; exit 1; }
echo "$(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$bench" "$movie" "${3:-5}"
