#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format, or with --check lists the files that
# differ from it and fails.
# Usage: tools/format.sh [--check]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing: run tools/setup.sh first" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --check ]]; then
  mapfile -t bad < <(printf '%s\0' "${files[@]}" |
    xargs -0 -P"$(nproc)" -n 1 sh -c 'clang-format --dry-run -Werror "$0" >/dev/null 2>&1 || echo "$0"')
  if ((${#bad[@]})); then
    printf 'format: not formatted: %s\n' "${bad[@]}" >&2
    echo "format: ${#bad[@]} file(s) differ from .clang-format; run tools/format.sh" >&2
    exit 1
  fi
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 20 clang-format -i
