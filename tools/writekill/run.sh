#!/usr/bin/env bash
# Kills a writer (kill -9) at random points while it rewrites the settings file, a project (.pref
# and album), an album or a movie, and checks after each kill that every file is the old one or the
# new one, whole. Usage: tools/writekill/run.sh [BUILD_DIR] [ROUNDS]
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
rounds=${2:-200}
bin=$build/bin
work=$(mktemp -d /tmp/writekill.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# A pipe that never delivers: read -t on it pauses without starting a process.
exec 7<> <(:)
# A random number of microseconds below $1 (at most a second).
random_us() { echo $(((RANDOM * 32768 + RANDOM) % $1)); }

# Microseconds one run of the command takes (the longest of three).
duration_us() {
    local best=0 t0 t1 d
    for _ in 1 2 3; do
        t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
        d=$(((t1 - t0) / 1000)); ((d > best)) && best=$d
    done
    echo "$best"
}

kill_at_random() {  # limit_us command...
    local limit=$1; shift
    local us
    us=$(random_us "$limit")
    "$@" >/dev/null 2>&1 &
    local pid=$!
    read -r -t "$(printf '0.%06d' "$us")" -u 7 _ || true
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

run_kind() {  # settings | project | album
    local kind=$1 dir=$work/$1 old new=0 killed=0 done=0 torn=0 limit state
    mkdir -p "$dir"
    "$bin/writeloop" write "$kind" "$dir" 0 || { echo "$kind: the first write failed"; failures=$((failures + 1)); return; }
    limit=$(($(duration_us "$bin/writeloop" write "$kind" "$dir" 0) * 6 / 5))
    local -a last=(0 0)
    for ((i = 1; i <= rounds; i++)); do
        kill_at_random "$limit" "$bin/writeloop" write "$kind" "$dir" "$i"
        read -r -a state <<<"$("$bin/writeloop" check "$kind" "$dir")"
        local ok=1 all_new=1
        for k in "${!state[@]}"; do
            if [[ ${state[$k]} == "$i" ]]; then last[$k]=$i
            elif [[ ${state[$k]} == "${last[$k]}" ]]; then all_new=0
            else ok=0; fi
        done
        if ((!ok)); then torn=$((torn + 1)); echo "$kind round $i: ${state[*]} (before: ${last[*]})"
        elif ((all_new)); then done=$((done + 1))
        else killed=$((killed + 1)); fi
    done
    local stale
    stale=$(find "$dir" -name '*.tmp*' | wc -l)
    echo "$kind: $rounds kills within ${limit} us: $killed old, $done new, $torn torn; temporary files left: $stale"
    failures=$((failures + torn))
}

run_movie() {
    local dir=$work/movie refs=$work/movie-refs killed=0 done=0 torn=0 limit
    mkdir -p "$dir" "$refs"
    mkdir -p "$dir/pics3" "$dir/pics4"
    "$bin/gallery_fixture_pictures" "$dir/pics3" 3
    "$bin/gallery_fixture_pictures" "$dir/pics4" 4
    build_movie() { HOME=$dir "$bin/gallerytool" build --pictures "$dir/$1" --out "$2" >/dev/null 2>&1; }
    build_movie pics3 "$refs/a/" && build_movie pics4 "$refs/b/" || { echo "movie: the reference builds failed"; failures=$((failures + 1)); return; }
    movie_head() { local d; d=$("$bin/swfdump" "$refs/$1/Flash.swf"); echo "${d%%$'\n'*}"; }
    [[ $(movie_head a) != "$(movie_head b)" ]] || { echo "movie: the two movies cannot be told apart"; failures=$((failures + 1)); return; }
    build_movie pics3 "$dir/out/"
    limit=$(($(duration_us build_movie pics4 "$dir/out/") * 6 / 5))
    local last=a
    for ((i = 1; i <= rounds; i++)); do
        local next=b set=pics4
        [[ $last == b ]] && next=a && set=pics3
        kill_at_random "$limit" build_movie "$set" "$dir/out/"
        # Whole: every tag read to the end. Which one: the header, whose size differs between the two.
        local dump head
        dump=$("$bin/swfdump" "$dir/out/Flash.swf" 2>&1)
        local rc=$?
        head=${dump%%$'\n'*}
        if ((rc != 0)) || [[ $head != CWS* ]]; then
            torn=$((torn + 1)); echo "movie round $i: $head"
        elif [[ $head == "$(movie_head "$next")" ]]; then done=$((done + 1)); last=$next
        elif [[ $head == "$(movie_head "$last")" ]]; then killed=$((killed + 1))
        else torn=$((torn + 1)); echo "movie round $i: neither the old nor the new movie: $head"; fi
    done
    local stale
    stale=$(find "$dir/out" -maxdepth 1 -name '*.tmp*' | wc -l)
    echo "movie: $rounds kills within ${limit} us: $killed old, $done new, $torn torn; temporary files left: $stale"
    failures=$((failures + torn))
}

for kind in settings project album; do run_kind "$kind"; done
run_movie
echo "$((rounds * 4 - failures)) passed, $failures failed"
((failures == 0))
