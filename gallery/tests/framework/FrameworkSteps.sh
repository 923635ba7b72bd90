#!/usr/bin/env bash
# Builds each gallery of the table with gallerytool and plays it in the emulator through its steps.
# Table lines: "gallery NAME album|pictures COUNT [embed]" starts a gallery, "pref SECTION KEY=VALUE"
# sets one of its project settings, "music FILE..." gives it tone MP3s of these names as its music list
# and "tool OPTION..." more gallerytool options; "movie NAME FILE.as [asc options]" starts a movie that
# asc compiles from the declarations FILE.as and the framework; every other line is a step of
# run-swf --steps.
# FRAMEWORK_ONLY=NAME plays one gallery only.
set -euo pipefail
bin=$1
table=$2
src=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d -t gallery-framework.XXXXXX)
trap 'rm -rf "$work"' EXIT

names=()
current=""
while IFS= read -r line || [[ -n $line ]]; do
  read -r -a w <<<"$line" || true
  if [[ ${w[0]:-} == gallery || ${w[0]:-} == movie ]] && [[ -e $work/${w[1]} ]]; then
    echo "FrameworkSteps: ${w[1]} named twice" >&2; exit 2
  fi
  case ${w[0]:-} in
    gallery)
      current=${w[1]}
      names+=("$current")
      mkdir -p "$work/$current"
      echo "${w[2]} ${w[3]} ${w[4]:-}" >"$work/$current/source"
      : >"$work/$current/steps"
      : >"$work/$current/music"
      : >"$work/$current/tool"
      printf '[Flash]\n' >"$work/$current/Flash.ini"
      printf '[ComPref]\n' >"$work/$current/ComPref.ini"
      ;;
    movie)
      current=${w[1]}
      names+=("$current")
      mkdir -p "$work/$current"
      echo "movie" >"$work/$current/source"
      printf '%s\n' "${w[@]:2}" >"$work/$current/asc"
      : >"$work/$current/steps"
      ;;
    pref)
      echo "${w[2]}" >>"$work/$current/${w[1]}.ini"
      ;;
    music)
      printf '%s\n' "${w[@]:1}" >>"$work/$current/music"
      ;;
    tool)
      printf '%s\n' "${w[@]:1}" >>"$work/$current/tool"
      ;;
    *)
      [[ -n $current ]] && printf '%s\n' "$line" >>"$work/$current/steps"
      ;;
  esac
done <"$table"

# make NAME: builds the movie of one entry into its out/; a failure's report goes to its build.msg.
make() {
  local name=$1 g=$work/$1 kind count embed
  read -r kind count embed <"$g/source" || true
  if [[ $kind == movie ]]; then
    local a o opts=() here
    mapfile -t a <"$g/asc"
    here=$(dirname "$table")
    for o in "${a[@]:1}"; do [[ $o == *=*.as ]] && o=${o%%=*}=$here/${o#*=}; opts+=("$o"); done
    mkdir -p "$g/out"
    cat "$here/${a[0]}" "$src/resources/rsc/framework.as" >"$g/movie.as"
    if ! "$bin/asc" "${opts[@]}" -o "$g/out/Flash.swf" "$g/movie.as" >"$g/build.log" 2>&1; then
      { echo "$name: asc failed"; cat "$g/build.log"; } >"$g/build.msg"; return 1
    fi
  else
    local args music tool m
    cat "$g/Flash.ini" "$g/ComPref.ini" >"$g/project.pref"
    mkdir -p "$g/pics"
    args=(--out "$g/out" --pref "$g/project.pref")
    if [[ $kind == album ]]; then
      "$bin/framework_album" "$g/pics" "$count" "$g/album.jpe"
      args+=(--album "$g/album.jpe")
    else
      "$bin/gallery_fixture_pictures" "$g/pics" "$count"
      args+=(--pictures "$g/pics")
    fi
    [[ $embed == embed ]] && args+=(--embed)
    mapfile -t music <"$g/music"
    if ((${#music[@]})); then
      mkdir -p "$g/tunes"
      "$bin/framework_music" "$g/tunes" "${music[@]}"
      for m in "${music[@]}"; do args+=(--music "$g/tunes/$m"); done
    fi
    mapfile -t tool <"$g/tool"
    args+=("${tool[@]}")
    if ! HOME=$g "$bin/gallerytool" build "${args[@]}" >"$g/build.log" 2>&1; then
      { echo "$name: gallerytool failed"; cat "$g/build.log"; } >"$g/build.msg"; return 1
    fi
  fi
  : >"$g/made"
}

# The builds run side by side (each in a folder of its own), as many at once as there are processors.
most=$(nproc)
for name in "${names[@]}"; do
  [[ -n ${FRAMEWORK_ONLY:-} && $FRAMEWORK_ONLY != "$name" ]] && continue
  while (($(jobs -rp | wc -l) >= most)); do wait -n || true; done
  make "$name" &
done
wait
failed=0
played=()
for name in "${names[@]}"; do
  [[ -n ${FRAMEWORK_ONLY:-} && $FRAMEWORK_ONLY != "$name" ]] && continue
  g=$work/$name
  if [[ ! -e $g/made ]]; then
    cat "$g/build.msg" 2>/dev/null || echo "$name: the build failed"; failed=1; continue
  fi
  played+=("$name")
  printf '%s\t%s\t--vars\ttesthook=1\t--steps\t%s\t--timeout\t900\n' "$g/trace.log" "$g/out/Flash.swf" "$g/steps" >>"$work/runs"
done
# The movies play one after another in one browser.
[[ -s $work/runs ]] && "$src/tools/player/run-swf" --batch "$work/runs" || true
for name in "${played[@]}"; do
  g=$work/$name
  echo "== $name"
  if [[ $(cat "$g/trace.log.status" 2>/dev/null) != 0 ]]; then
    cat "$g/trace.log.err" >&2 2>/dev/null
    echo "$name: failed; the movie reported:"; sed 's/^/  /' "$g/trace.log" 2>/dev/null; failed=1
  fi
done
exit $failed
