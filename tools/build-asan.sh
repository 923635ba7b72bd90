#!/usr/bin/env bash
# Builds the program and its e2e tests with AddressSanitizer and UBSan into build-asan/ and runs
# e2e tests against that build (the tests start build-asan/bin/tovarel as the later starts).
# usage: tools/build-asan.sh [GTEST_FILTER]      (default: SecondStart.*)
# A fault stops the process that meets it; its report goes to build-asan/asan/<program>.<pid>.
set -euo pipefail
cd "$(dirname "$0")/.."
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
# Qt, fontconfig and the web engine keep memory to the end on purpose: leaks are not asked for (the
# build runs the sanitized theme tool too).
export ASAN_OPTIONS="detect_leaks=0 ${ASAN_OPTIONS:-}"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVAREL_SANITIZE=ON >/dev/null
cmake --build build-asan --target tovarel app_e2e_tests
mkdir -p build-asan/asan
rm -f build-asan/asan/*
export ASAN_OPTIONS="detect_leaks=0:new_delete_type_mismatch=0:halt_on_error=1:abort_on_error=0:log_path=$PWD/build-asan/asan/report"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$PWD/build-asan/asan/report ${UBSAN_OPTIONS:-}"
status=0
(cd build-asan && xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" tests/app_e2e_tests --gtest_filter="${1:-SecondStart.*}") ||
  status=$?
if compgen -G "build-asan/asan/report*" >/dev/null; then
  echo "sanitizer reports:"
  for f in build-asan/asan/report*; do echo "== $f"; cat "$f"; done
  status=1
fi
exit $status
