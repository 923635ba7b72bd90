#!/usr/bin/env bash
# Whole gallery build of 100 camera-size pictures (4000x3000): gallerytool against fgallery and
# igal2 on the same folder, one run each, wall-clock seconds and the ratios.
# usage: benchmarks/gallery_bench.sh [BUILD_DIR] [COUNT]   (installs fgallery and igal2 when missing)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
count=${2:-100}
tool=$build/bin/gallerytool
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 1; }
if ! command -v fgallery >/dev/null || ! command -v igal2 >/dev/null; then
  apt-get install -y fgallery igal2 >/dev/null
fi
work=$(mktemp -d /tmp/gallery-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$here/benchmarks/bench_pictures.sh" "$work" "$count"

# Wall-clock seconds; the processor seconds (user + system) go to $work/cpu.
seconds() {
  local s=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$work/cpu" "$@" >/dev/null 2>&1 || true
  echo "$(date +%s.%N) - $s" | bc
}
cpu() { awk '{ printf "%.1f", $1 + $2 }' "$work/cpu"; }
t_tov=$(seconds "$tool" build --pictures "$work/pics" --out "$work/tov"); c_tov=$(cpu)
t_fg=$(seconds fgallery -j "$(nproc)" "$work/pics" "$work/fg"); c_fg=$(cpu)
cp -r "$work/pics" "$work/ig"
t_ig=$(seconds igal2 -d "$work/ig"); c_ig=$(cpu)
echo "pictures: $count of 4000x3000, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
echo "gallerytool: ${t_tov}s  (cpu ${c_tov}s)"
echo "fgallery:    ${t_fg}s  (cpu ${c_fg}s)  ratio $(echo "scale=2; $t_fg / $t_tov" | bc)"
echo "igal2:       ${t_ig}s  (cpu ${c_ig}s)  ratio $(echo "scale=2; $t_ig / $t_tov" | bc)"
