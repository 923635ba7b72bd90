#!/usr/bin/env bash
# Japanese text as the emulator draws it: a gallery of Japanese file names and comments, played with
# the Japanese hints, has ink in the cell of every character of its caption and of its hints. The
# caption shows six whole lines, breaks a name inside it only when the name is wider than the box,
# scrolls with the wheel; the close button hides the box and the box is dragged inside the stage.
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
shots=${TEXT_SHOTS:-$work/shots}
# The programs started here (the builder, the browser) get their own home and run-time folders.
mkdir -p "$work/home" "$work/tmp" "$work/run"
chmod 700 "$work/run"
export HOME=$work/home TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/run
mkdir -p "$work/pics" "$shots"
failed=0
fail() { echo "failed: $*"; failed=1; }

long="Evening light over the pond in the city park, autumn leaves drifting on the water while the \
ducks gather by the old stone bridge and children feed them bread crumbs from paper bags before dusk"
"$bin/gallery_fixture_pictures" "$work/pics" --commented "京都 の 写真 1" "清水寺の紅葉。とても綺麗な景色を見ながら友達と一緒にお茶を飲みました"
"$bin/gallery_fixture_pictures" "$work/pics" --commented "Canon_DIGITAL_IXUS" "$long"
"$bin/gallery_fixture_pictures" "$work/pics" --commented "Canon_DIGITAL_IXUS_400_extra_long_name_of_a_picture" "短い"
# no comment: its EXIF line shows
"$bin/gallery_fixture_pictures" "$work/pics" --oriented 1
mv "$work/pics/o1.jpg" "$work/pics/夕焼け.jpg"
g=$work/g
mkdir -p "$g"
printf '[Flash]\nSWFStyleById=1\nSlideEffect=0\nColorStage=202020\nColorShadow=202020\nFlashTitleOn=0\n[ComPref]\nImageSavedInSWF=0\n' >"$g/p.pref"
if ! "$bin/gallerytool" build --pictures "$work/pics" --out "$g/out" --pref "$g/p.pref" >"$g/build.log" 2>&1; then
    cat "$g/build.log"; exit 1
fi
# The Japanese interface of the movie.
printf 'Gengo=1\n' >"$g/out/lang.ini"

{
    echo "expect ^lang ja$ within 10000"
    for i in 0 1 2 3; do
        ((i == 0)) || echo "click @VCTRL.VNEXT"
        echo "expect ^end $i"
        echo "wait 400"
        for v in bounds\ MemoImg.MyLine MemoImg.MyLine.maxscroll MemoImg.MyLine.bottomScroll; do echo "print $v"; done
        echo "screenshot $shots/caption$i.png"
        # one turn of the wheel down: a caption of more than six lines shows its next line
        echo "wheel @MemoImg.MyLine 100"
        echo "expect ^caption scroll"
        echo "wait 300"
        echo "print MemoImg.MyLine.scroll"
        echo "screenshot $shots/caption$i-wheel.png"
    done
    n=0
    for hint in VINFO VNEXT VPLAY; do
        echo "move @VCTRL.$hint"
        echo "expect ^hint [^o]"
        echo "wait 300"
        echo "print bounds HintBox.MyLine"
        echo "print HintBox.MyLine.text"
        echo "screenshot $shots/hint-$n.png"
        n=$((n + 1))
    done
    # the close button does what the info button's off does; the info button brings the box back
    echo "click @MemoImg.EXIT"
    echo "expect ^info off$"
    echo "state MemoImg._visible false"
    echo "state FInfoShown false"
    echo "click @VCTRL.VNEXT"
    echo "expect ^end 0"
    echo "state MemoImg._visible false"
    echo "click @VCTRL.VINFO"
    echo "expect ^info on$"
    echo "state MemoImg._visible true"
    # dragged towards the stage's top left corner: it stops there, whole
    echo "drag @MemoImg.DRAGGER 2,2"
    echo "expect ^caption at 0,0$"
    echo "state MemoImg._visible true"
    echo "screenshot $shots/caption-dragged.png"
} >"$g/steps"
if ! "$src/tools/player/run-swf" "$g/out/Flash.swf" --vars testhook=1 --steps "$g/steps" --timeout 90 >"$g/trace.log"; then
    echo "the movie failed its steps"; sed 's/^/  /' "$g/trace.log"; failed=1
fi
t=$g/trace.log
mapfile -t fields < <(grep "^state bounds MemoImg.MyLine " "$t" | awk '{print $4}')
mapfile -t maxs < <(grep "^state MemoImg.MyLine.maxscroll " "$t" | awk '{print $3}')
mapfile -t bottoms < <(grep "^state MemoImg.MyLine.bottomScroll " "$t" | awk '{print $3}')
mapfile -t scrolls < <(grep "^state MemoImg.MyLine.scroll " "$t" | awk '{print $3}')
mapfile -t captions < <(grep "^caption lines " "$t" | sed 's/^caption lines [0-9]* //')
probe_cells() {  # SHOT FIELD LINES_TEXT
    local lh
    lh=$(awk -v f="$2" 'BEGIN { split(f, p, ","); printf "%.3f", (p[4] - p[2] - 2) / 6 }')
    "$bin/gallery_look_probe" cells "$1" "$2" "$lh" l 10 "ＭＳ ゴシック" "$3"
}
seen_fit=0; seen_wide=0; seen_long=0
for i in 0 1 2 3; do
    f=${fields[$i]:-none}
    cap=${captions[$i]:-none}
    echo "== caption $i: $cap (field $f, maxscroll ${maxs[$i]:-?}, bottomScroll ${bottoms[$i]:-?})"
    [[ $f == none ]] && { fail "caption $i: no field"; continue; }
    IFS='|' read -r -a lines <<<"$cap"
    # the builder makes the field its top gutter and six lines of the font high
    probe_cells "$shots/caption$i.png" "$f" "$(IFS='|'; echo "${lines[*]:0:6}")" || fail "caption $i: characters not drawn"
    # Six whole lines are drawn (the cells above); the rest scrolls. The field ends at the sixth
    # line's descent, which the player counts as partly hidden: its sixth line may scroll too.
    n=${#lines[@]}
    if ((n <= 5)); then
        [[ ${maxs[$i]:-} == 1 && ${bottoms[$i]:-} == "$n" ]] ||
            fail "caption $i: maxscroll ${maxs[$i]:-?} bottomScroll ${bottoms[$i]:-?} for $n lines"
    else
        [[ ${maxs[$i]:-} == $((n - 5)) || ${maxs[$i]:-} == $((n - 4)) ]] ||
            fail "caption $i: maxscroll ${maxs[$i]:-?} for $n lines"
        [[ ${bottoms[$i]:-} == 6 || ${bottoms[$i]:-} == 5 ]] || fail "caption $i: bottomScroll ${bottoms[$i]:-?}"
    fi
    if ((${#lines[@]} > 6)); then
        seen_long=1
        [[ ${scrolls[$i]:-} == 2 ]] || fail "caption $i: the wheel scrolled to ${scrolls[$i]:-?}, not 2"
        probe_cells "$shots/caption$i-wheel.png" "$f" "$(IFS='|'; echo "${lines[*]:1:6}")" ||
            fail "caption $i: the scrolled lines are not drawn"
    else
        [[ ${scrolls[$i]:-} == 1 ]] || fail "caption $i: a caption of ${#lines[@]} lines scrolled to ${scrolls[$i]:-?}"
    fi
    # A name that fits the box stands whole on its line; a wider one is broken inside it.
    case "$cap" in *"|Canon_DIGITAL_IXUS.jpg|"*) seen_fit=1 ;; esac
    case "$cap" in
        *"Canon_DIGITAL_IXUS_400_extra_long_name_of_a_picture.jpg"*) fail "caption $i: the wide name was not broken" ;;
        *"|Canon_DIGITAL_IXUS_400_"*) seen_wide=1 ;;
    esac
done
((seen_fit)) || fail "the name that fits the box was not shown whole on its own line"
((seen_wide)) || fail "the name wider than the box did not start its own line"
((seen_long)) || fail "the long comment took no more than six lines"

mapfile -t hints < <(grep "^state HintBox.MyLine.text " "$t" | sed 's/^state HintBox.MyLine.text //')
mapfile -t hintFields < <(grep "^state bounds HintBox.MyLine " "$t" | awk '{print $4}')
for n in 0 1 2; do
    echo "== hint $n: ${hints[$n]:-none} (field ${hintFields[$n]:-none})"
    [[ -n ${hintFields[$n]:-} ]] || { fail "hint $n: no field"; continue; }
    IFS=, read -r x0 y0 x1 y1 <<<"${hintFields[$n]}"
    "$bin/gallery_look_probe" cells "$shots/hint-$n.png" "${hintFields[$n]}" "$((y1 - y0 - 4))" c 10 "ＭＳ ゴシック" \
        "${hints[$n]:-x}" || fail "hint $n: characters not drawn"
done
exit $failed
