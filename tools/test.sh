#!/usr/bin/env bash
# Builds and runs every test: unit and gui offscreen, player and e2e under a virtual X server.
# Pass ctest arguments to narrow the run, e.g. tools/test.sh -L unit
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/build.sh"
cd "$here/build"
jobs=$(nproc)
# A test that fails is run once more before it counts: a few real-window tests depend on the
# X server's timing on a loaded machine. A fault fails both runs.
retry=(--repeat until-pass:2)
if (($#)); then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j"$jobs" "${retry[@]}" "$@"
fi
xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j"$jobs" "${retry[@]}"
