#!/usr/bin/env bash
# Makes COUNT camera-size pictures (4000x3000 JPEG, four different ones copied) in WORK/pics.
# usage: benchmarks/bench_pictures.sh WORK COUNT
set -euo pipefail
work=$1
count=$2
mkdir -p "$work/pics"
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
