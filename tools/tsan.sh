#!/usr/bin/env bash
# Builds the picture-list tests with ThreadSanitizer into build-tsan/ and runs the worker tests.
# usage: tools/tsan.sh [GTEST_FILTER]      (default: ListWorkers.*)
set -euo pipefail
cd "$(dirname "$0")/.."
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVAREL_TSAN=ON >/dev/null
cmake --build build-tsan --target picturelist_tests
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" build-tsan/tests/picturelist_tests --gtest_filter="${1:-ListWorkers.*}"
