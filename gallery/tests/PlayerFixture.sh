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
# queue_run LOG MOVIE [run-swf options]: adds a run to the batch that play_runs plays, its trace into LOG.
queue_run() {
    local IFS=$'\t'
    printf '%s\n' "$*" >>"$work/runs"
}
# play_runs: plays the queued runs one after another in one browser.
play_runs() {
    [[ -s $work/runs ]] && "$src/tools/player/run-swf" --batch "$work/runs" || true
    rm -f "$work/runs"
}
# run_ok LOG: whether the run of LOG passed; a failed run's messages go to stderr.
run_ok() {
    [[ $(cat "$1.status" 2>/dev/null) == 0 ]] && return 0
    cat "$1.err" >&2 2>/dev/null
    return 1
}
