#!/usr/bin/env bash
# Start-up of the program with a folder of 1,000 pictures on its command line: the time to the main
# window drawn, and to its first screenful of thumbnails. The end-to-end driver starts the program
# as its main does, under Xvfb, and prints both figures; each run uses a fresh home (cold album,
# cold thumbnail cache).
# usage: benchmarks/startup_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-3}
driver=$build/tests/app_e2e_tests
[ -x "$driver" ] || { echo "no $driver: build the target app_e2e_tests first" >&2; exit 1; }
for ((i = 1; i <= runs; i++)); do
  echo "run $i:"
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$driver" \
    --gtest_filter='Program.StartsToItsWindowQuicklyWithAThousandPictures' 2>&1 | grep '\[ perf \]' || {
    echo "  the run failed" >&2
    exit 1
  }
done
echo "goal: window under 1000 ms, first screenful under 2000 ms"
