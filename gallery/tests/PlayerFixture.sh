# Sourced by the player tests with the programs' folder: a work folder removed at exit and
# make_gallery N [gallerytool options], which builds a gallery of N pictures into $work/out.
bin=$1
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d -t gallery-player.XXXXXX)
trap 'rm -rf "$work"' EXIT
make_gallery() {
    mkdir -p "$work/pics"
    "$bin/gallery_fixture_pictures" "$work/pics" "$1"
    shift
    HOME=$work "$bin/gallerytool" build --pictures "$work/pics" --out "$work/out" "$@" >/dev/null
}
