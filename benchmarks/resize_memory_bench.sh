#!/usr/bin/env bash
# Peak resident memory of gallerytool on COUNT camera-size pictures (4000x3000; default 1000, four
# different ones hard-linked to the count), ROUNDS runs (default 3): each run's peak and wall time,
# the median peak.
# usage: benchmarks/resize_memory_bench.sh [BUILD_DIR] [COUNT] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
count=${2:-1000}
rounds=${3:-3}
tool=$build/bin/gallerytool
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 1; }
work=$(mktemp -d /tmp/resize-memory.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$here/benchmarks/bench_pictures.sh" "$work" 4
mkdir -p "$work/many"
for i in $(seq 1 "$count"); do ln "$work/pics/IMG_000$((i % 4 + 1)).jpg" "$work/many/$(printf 'IMG_%05d.jpg' "$i")"; done
export HOME=$work/home XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
peaks=()
for r in $(seq 1 "$rounds"); do
  rm -rf "$work/out"
  /usr/bin/time -f "%M %e" -o "$work/time" "$tool" build --pictures "$work/many" --out "$work/out" >/dev/null
  read -r kb secs <"$work/time"
  peaks+=("$kb")
  echo "round $r: peak $((kb / 1024)) MB, ${secs}s  (load $(cut -d' ' -f1 /proc/loadavg))"
done
median=$(printf '%s\n' "${peaks[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
echo "pictures: $count of 4000x3000, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "median peak resident memory: $((median / 1024)) MB"
