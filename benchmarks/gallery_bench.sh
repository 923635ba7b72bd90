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
mkdir -p "$work/pics"

# Four different 4000x3000 pictures, copied to the count.
python3 - "$work" <<'PY'
import sys, random
w, h = 4000, 3000
for k in range(4):
    random.seed(k)
    row = bytes((((x // 3) * 255 // w + k * 50) if x % 3 == 0 else random.getrandbits(8) if x % 3 == 1 else ((x // 3) ^ k * 30)) & 255
                for x in range(w * 3))
    with open(f"{sys.argv[1]}/base{k}.ppm", "wb") as f:
        f.write(b"P6 %d %d 255\n" % (w, h))
        for y in range(h):
            s = (y * 21) % len(row)
            f.write(row[s:] + row[:s])
PY
for k in 0 1 2 3; do cjpeg -quality 90 "$work/base$k.ppm" > "$work/base$k.jpg"; done
for i in $(seq 1 "$count"); do cp "$work/base$((i % 4)).jpg" "$work/pics/$(printf 'IMG_%04d.jpg' "$i")"; done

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
