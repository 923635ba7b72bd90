#!/usr/bin/env bash
# Makes the system themes' movies and snapshots again into resources/themes, where they are committed:
# run it after a change to a theme, the sample pictures, the framework script or the builder, then
# commit resources/themes. Needs a build (tools/build.sh) and, for the snapshots, chromium.
# usage: make-themes.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target gallerytool
"$here/tools/themebuild/build-themes.sh" "$build/bin/gallerytool" "$here/resources" "$here/resources/themes"
"$here/tools/themebuild/snapshot-themes.sh" "$here/tools/player/run-swf" "$here/resources/themes" "$(nproc)"
echo "make-themes: now commit resources/themes"
