#!/usr/bin/env bash
# The gallery against decoding alone: gallerytool on COUNT camera-size pictures (4000x3000) and djpeg
# decoding the same files at full size, as many at once as there are cores (or as CORES says), in
# ROUNDS alternating rounds (default 3); prints each round, the medians and their ratio.
# usage: benchmarks/decode_ratio_bench.sh [BUILD_DIR] [COUNT] [ROUNDS]
#        taskset -c 0,1 benchmarks/decode_ratio_bench.sh ...   (both sides on two cores)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
count=${2:-100}
rounds=${3:-3}
tool=$build/bin/gallerytool
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 1; }
command -v djpeg >/dev/null || { echo "no djpeg (libjpeg-turbo-progs)" >&2; exit 1; }
work=$(mktemp -d /tmp/decode-ratio.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$here/benchmarks/bench_pictures.sh" "$work" "$count"
cores=$(nproc)  # the cores this process may use (taskset narrows it)
export HOME=$work/home XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"

now() { date +%s.%N; }
# Wall-clock seconds; the processor seconds (user + system, children included) go to $work/cpu.
timed() {
  local s=$(now)
  /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null
  awk '{ printf "%.2f\n", $1 + $2 }' "$work/time" >"$work/cpu"
  echo "$(now) - $s" | bc
}
gallery() {
  rm -rf "$work/out"
  timed "$tool" build --pictures "$work/pics" --out "$work/out"
}
decode() {
  timed sh -c "find '$work/pics' -name '*.jpg' -print0 | xargs -0 -P $cores -I{} djpeg -outfile /dev/null {}"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

g=() d=() gc=() dc=()
for r in $(seq 1 "$rounds"); do
  g+=("$(gallery)")
  gc+=("$(cat "$work/cpu")")
  d+=("$(decode)")
  dc+=("$(cat "$work/cpu")")
  echo "round $r: gallerytool ${g[-1]}s (cpu ${gc[-1]}s)  djpeg x$cores ${d[-1]}s (cpu ${dc[-1]}s)  (load $(cut -d' ' -f1 /proc/loadavg))"
done
mg=$(median "${g[@]}") md=$(median "${d[@]}") mgc=$(median "${gc[@]}") mdc=$(median "${dc[@]}")
echo "pictures: $count of 4000x3000, $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "median gallerytool ${mg}s  median djpeg ${md}s  ratio $(echo "scale=2; $mg / $md" | bc)"
echo "median processor time: gallerytool ${mgc}s  djpeg ${mdc}s  ratio $(echo "scale=2; $mgc / $mdc" | bc)"
