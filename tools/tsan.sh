#!/usr/bin/env bash
# Builds the picture-list tests with ThreadSanitizer into build-tsan/ and runs the worker tests.
# usage: tools/tsan.sh [GTEST_FILTER]      (default: ListWorkers.*)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVAREL_TSAN=ON "${launcher[@]}" >/dev/null
cmake --build build-tsan --target picturelist_tests
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" build-tsan/tests/picturelist_tests --gtest_filter="${1:-ListWorkers.*}"
