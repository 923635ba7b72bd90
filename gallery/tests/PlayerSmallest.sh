#!/usr/bin/env bash
# The smallest galleries the builder makes (photo 64 x 64, thumbnails 20 x 20, one column and one row),
# in every style, with music and all controls: the title, the caption box, the controller bar and every
# hint lie inside the stage, the caption box stays on the photo and leaves most of it free, the boxes do
# not cover each other, the caption and the hints are not cut by their boxes, the hints, the credit and
# the page bar's buttons stay readable and apart, and the loading bars fit their photo and cells.
# Table: NAME STYLE BAR (bot: over the photo, under: below it) TITLE (1 on, 0 off) COLROW LANGUAGE
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
shots=${SMALL_SHOTS:-$work/shots}
mkdir -p "$work/home" "$work/tmp" "$work/run" "$work/pics" "$work/tunes" "$shots"
chmod 700 "$work/run"
export HOME=$work/home TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/run
failed=0
fail() { echo "failed: $*"; failed=1; }

cases="
top-bot       0 bot   1 1  en
bottom-bot    1 bot   1 1  ja
bottom-under  1 under 1 1  en
left-bot      2 bot   1 1  ja
right-under   3 under 1 1  en
back-bot      4 bot   1 1  ja
back-under    4 under 0 1  en
none-bot      5 bot   1 1  en
none-under    5 under 0 1  ja
only          6 bot   1 1  ja
only-en       6 bot   1 1  en
bottom-wide   1 bot   1 50 en
"
comment="Evening light over the pond in the city park, autumn leaves drifting on the water"
"$bin/gallery_fixture_pictures" "$work/pics" --commented "Canon_DIGITAL_IXUS_400" "$comment"
"$bin/gallery_fixture_pictures" "$work/pics" 2
"$bin/framework_music" "$work/tunes" a.mp3

# rectangles "x0,y0,x1,y1": how far they reach into each other (0 when apart)
overlap() {
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, p, ","); split(b, q, ",")
        w = (p[3] < q[3] ? p[3] : q[3]) - (p[1] > q[1] ? p[1] : q[1])
        h = (p[4] < q[4] ? p[4] : q[4]) - (p[2] > q[2] ? p[2] : q[2])
        print (w > 0 && h > 0) ? (w < h ? w : h) : 0 }'
}
# rectangle a inside rectangle b
inside() {
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, p, ","); split(b, q, ",")
        exit !(p[1] >= q[1] && p[2] >= q[2] && p[3] <= q[3] && p[4] <= q[4]) }'
}
bounds() { grep -m1 "^state bounds $1 " "$2" | awk '{print $4}'; }
state() { grep -m1 "^state $1 " "$2" | awk '{print $3}'; }
# The edge of a box may meet the edge of the next (the caption box rests 2 pixels over the bar's top
# edge): covering starts beyond that.
edge=3

# One row of the table: its fields, its folder, whether it has a photo and the controls whose hints
# are looked at (those of the bar the movie has, then the page bar's).
row() {
    read -r name style bar title colrow lang <<<"$1"
    g=$work/$name
    hasphoto=1; [[ $style == 6 ]] && hasphoto=0
    buttons=()
    ((hasphoto)) && buttons=(VCTRL.VPREV VCTRL.VNEXT VCTRL.VPLAY VCTRL.VINFO VCTRL.VOPEN VCTRL.VLINK VCTRL.VRETURN VCTRL.VPOPLS)
    buttons+=(mnTop.UP mnTop.PREV mnTop.NEXT mnTop.DOWN)
    return 0
}
rows=()
while read -r line; do
    if [[ -n $line ]]; then rows+=("$line"); fi
done <<<"$cases"
# The movie as it opens. The language file may load before or after the first picture: it is looked
# for in the trace.
opening() {
    if [[ $style == 4 ]]; then
        echo "expect ^thumbs settled within 30000"
        echo "click @macthumb.thumb0.img"
    fi
    if ((hasphoto)); then echo "expect ^end 0 within 30000"; else echo "expect ^thumbs settled within 30000"; fi
    echo "wait 400"
}

# The galleries, side by side, each builder with a home of its own.
for r in "${rows[@]}"; do
    row "$r"
    mkdir -p "$g/home"
    vbot=1; [[ $bar == under ]] && vbot=0
    printf '[Flash]\nSWFStyleById=%s\nSlideEffect=0\nPhotoWd=64\nPhotoHt=64\nThumbWd=20\nThumbHt=20\nCOLNUM=%s\nROWNUM=%s\nFlashTitleOn=%s\nFlashTitle=Photo Gallery\nMusicON=1\nColorStage=202020\nColorShadow=202020\n[ComPref]\nImageSavedInSWF=0\nUseVCTRLBot=%s\nLinkToOriginal=1\nUseInfoBtn=1\nVInfoOn=1\nImgCtrlOn=1\nBigCtrlOn=1\nCreditOn=1\n' \
        "$style" "$colrow" "$colrow" "$title" "$vbot" >"$g/p.pref"
    (
        rc=0
        HOME=$g/home "$bin/gallerytool" build --pictures "$work/pics" --out "$g/out" --pref "$g/p.pref" \
            --music "$work/tunes/a.mp3" >"$g/build.log" 2>&1 || rc=$?
        echo $rc >"$g/build.status"
    ) &
done
wait

# Every movie as it opens, all in one batch.
for r in "${rows[@]}"; do
    row "$r"
    if [[ $(cat "$g/build.status" 2>/dev/null) != 0 ]]; then
        fail "$name: gallerytool failed"; cat "$g/build.log"; continue
    fi
    [[ $lang == ja ]] && printf 'Gengo=1\n' >"$g/out/lang.ini"
    {
        opening
        for v in FMovieWd FMovieHt FrImg_Left FrImg_Top FrImg_Right FrImg_Bottom; do echo "print $v"; done
        for v in textWidth _width; do echo "print MemoImg.MyLine.$v"; done
        for what in SWFTITLE CREDIT VCTRL MemoImg mnTop BIGPREV BIGNEXT BIGEXIT; do
            echo "print bounds $what"
            echo "print $what._visible"
        done
        for b in "${buttons[@]}"; do echo "print bounds $b"; done
        for v in macthumb._visible "bounds mnTop.THUMBSEQ" "bounds PROGIMG" "bounds macthumb.thumb0.loader" "bounds macthumb.thumb0.BlendLayer" CREDIT._yscale; do
            echo "print $v"
        done
        echo "screenshot $shots/$name.png"
    } >"$g/steps"
    queue_run "$g/opening.log" "$g/out/Flash.swf" --vars testhook=1 --steps "$g/steps" --timeout 300
done
play_runs

# Every movie played again, with the hint of every control it shows, all in one batch.
for r in "${rows[@]}"; do
    row "$r"
    [[ -f $g/opening.log ]] || continue
    if ! run_ok "$g/opening.log"; then
        fail "$name: the movie failed its steps"; sed 's/^/  /' "$g/opening.log"; continue
    fi
    shown=()
    for b in "${buttons[@]}"; do
        [[ $(state "${b%%.*}._visible" "$g/opening.log") != false && $(bounds "$b" "$g/opening.log") =~ ^-?[0-9] ]] && shown+=("$b")
    done
    printf '%s\n' "${shown[@]}" >"$g/shown"
    {
        opening
        for b in "${shown[@]}"; do
            echo "move @$b"
            echo "wait 400"
            echo "print hint $b"
            for v in "bounds HintBox" HintBox._visible HintBox.MyLine.textWidth HintBox.MyLine._width HintBox._xscale; do
                echo "print $v"
            done
            echo "screenshot $shots/$name-hint-${b#*.}.png"
        done
    } >"$g/hints"
    queue_run "$g/hints.log" "$g/out/Flash.swf" --vars testhook=1 --steps "$g/hints" --timeout 300
done
play_runs

# The checks, on each movie's two traces.
for r in "${rows[@]}"; do
    row "$r"
    [[ -f $g/hints ]] || continue
    cat "$g/opening.log" "$g/hints.log" >"$g/trace.log" 2>/dev/null || true
    if ! run_ok "$g/hints.log"; then
        fail "$name: the movie failed its hint steps"; sed 's/^/  /' "$g/trace.log"; continue
    fi
    shown=()
    while read -r b; do
        if [[ -n $b ]]; then shown+=("$b"); fi
    done <"$g/shown"
    t=$g/trace.log
    grep -q "^lang $lang$" "$t" || fail "$name: the movie never read its language ($lang)"
    echo "== $name"
    stage="0,0,$(state FMovieWd "$t"),$(state FMovieHt "$t")"
    area="$(state FrImg_Left "$t"),$(state FrImg_Top "$t"),$(state FrImg_Right "$t"),$(state FrImg_Bottom "$t")"
    declare -A box=()
    for what in SWFTITLE CREDIT VCTRL MemoImg mnTop BIGPREV BIGNEXT BIGEXIT; do
        b=$(bounds $what "$t")
        [[ -n $b && $b != none && $(state $what._visible "$t") != false ]] && box[$what]=$b
    done
    for what in "${!box[@]}"; do
        inside "${box[$what]}" "$stage" || fail "$name: $what ${box[$what]} leaves the stage $stage"
    done
    # The caption box: on the photo, its lines as wide as its field, clear of the other boxes.
    if ((hasphoto)); then
        [[ -n ${box[MemoImg]:-} ]] || fail "$name: no caption box"
        [[ -n ${box[VCTRL]:-} ]] || fail "$name: no controller bar"
        grown=$(awk -v a="$area" 'BEGIN { split(a, p, ","); printf "%d,%d,%d,%d", p[1] - 1, p[2] - 1, p[3] + 1, p[4] + 1 }')
        inside "${box[MemoImg]:-x}" "$grown" || fail "$name: the caption box ${box[MemoImg]:-} leaves the photo area $area"
        tw=$(state MemoImg.MyLine.textWidth "$t"); fw=$(state MemoImg.MyLine._width "$t")
        awk -v tw="${tw:-999}" -v fw="${fw:-0}" 'BEGIN { exit !(tw + 4 <= fw) }' ||
            fail "$name: the caption ($tw wide) is cut by its field ($fw wide)"
        # The bar within the photo area's width, over or under it.
        awk -v a="${box[VCTRL]:-0,0,9999,0}" -v b="$area" 'BEGIN { split(a, p, ","); split(b, q, ",")
            exit !(p[1] >= q[1] && p[3] <= q[3]) }' || fail "$name: the controller bar ${box[VCTRL]:-} is wider than the photo area $area"
    fi
    names=("${!box[@]}")
    for ((i = 0; i < ${#names[@]}; i++)); do
        for ((j = i + 1; j < ${#names[@]}; j++)); do
            a=${names[i]} b=${names[j]}
            # the big arrows stand on the photo beside each other's row
            [[ $a$b =~ ^BIG.*BIG ]] && continue
            d=$(overlap "${box[$a]}" "${box[$b]}")
            ((d <= edge)) || fail "$name: $a ${box[$a]} and $b ${box[$b]} cover each other by $d pixels"
        done
    done
    # The credit at three quarters of its size or more (a narrow movie breaks it into lines).
    if [[ -n ${box[CREDIT]:-} ]]; then
        awk -v s="$(state CREDIT._yscale "$t")" 'BEGIN { exit !(s + 0.5 >= 75) }' ||
            fail "$name: the credit is drawn at $(state CREDIT._yscale "$t") %"
    fi
    # The loading bars: the photo's under the photo area, a cell's inside its cell.
    if ((hasphoto)); then
        prog=$(bounds PROGIMG "$t")
        awk -v a="$prog" -v b="$area" 'BEGIN { split(a, p, ","); split(b, q, ","); exit !(p[1] >= q[1] && p[3] <= q[3]) }' ||
            fail "$name: the picture's loading bar $prog is wider than the photo area $area"
    fi
    cellbox=$(bounds macthumb.thumb0.BlendLayer "$t" || true) loadbar=$(bounds macthumb.thumb0.loader "$t" || true)
    if [[ $cellbox =~ ^-?[0-9] ]]; then
        inside "$loadbar" "$(awk -v a="$cellbox" 'BEGIN { split(a, p, ","); printf "%d,%d,%d,%d", p[1] - 1, p[2] - 1, p[3] + 1, p[4] + 1 }')" ||
            fail "$name: a cell's loading bar $loadbar leaves its cell $cellbox"
    fi
    # The caption box leaves most of the photo free: no more than two fifths of its height.
    if [[ -n ${box[MemoImg]:-} ]]; then
        awk -v a="${box[MemoImg]}" -v b="$area" 'BEGIN { split(a, p, ","); split(b, q, ",")
            exit !(p[4] - p[2] <= (q[4] - q[2] - 14) * 2 / 5 + 3) }' ||
            fail "$name: the caption box ${box[MemoImg]} hides most of the photo $area"
    fi
    # The title's descenders above the first thumbnail.
    if [[ -n ${box[SWFTITLE]:-} && $cellbox =~ ^-?[0-9] && $(state macthumb._visible "$t") != false ]]; then
        d=$(overlap "${box[SWFTITLE]}" "$cellbox")
        ((d == 0)) || fail "$name: the title ${box[SWFTITLE]} reaches into the first thumbnail $cellbox"
    fi
    # The page bar's buttons apart from each other.
    bar=()
    for b in mnTop.UP mnTop.PREV mnTop.THUMBSEQ mnTop.NEXT mnTop.DOWN; do
        r=$(bounds "$b" "$t" || true)
        [[ $r =~ ^-?[0-9] && $(state mnTop._visible "$t") != false ]] && bar+=("$b=$r")
    done
    for ((i = 0; i < ${#bar[@]}; i++)); do
        for ((j = i + 1; j < ${#bar[@]}; j++)); do
            d=$(overlap "${bar[i]#*=}" "${bar[j]#*=}")
            ((d == 0)) || fail "$name: the page bar's ${bar[i]%%=*} ${bar[i]#*=} and ${bar[j]%%=*} ${bar[j]#*=} meet"
        done
    done
    # Every control the movie has shows its hint whole, inside the stage and off its own bar.
    for b in "${shown[@]}"; do
        hint=$(grep -A4 "^state hint $b " "$t" | grep -m1 "^state bounds HintBox " | awk '{print $4}')
        visible=$(grep -A4 "^state hint $b " "$t" | grep -m1 "^state HintBox._visible " | awk '{print $3}')
        htw=$(grep -A4 "^state hint $b " "$t" | grep -m1 "^state HintBox.MyLine.textWidth " | awk '{print $3}')
        hfw=$(grep -A4 "^state hint $b " "$t" | grep -m1 "^state HintBox.MyLine._width " | awk '{print $3}')
        # a hidden control (the link of a picture without one) has no hint
        [[ $visible == true ]] || { [[ $b == VCTRL.VLINK ]] && continue; fail "$name: $b shows no hint"; continue; }
        inside "$hint" "$stage" || fail "$name: the hint of $b $hint leaves the stage $stage"
        awk -v tw="${htw:-999}" -v fw="${hfw:-0}" 'BEGIN { exit !(tw + 4 <= fw) }' ||
            fail "$name: the hint of $b ($htw wide) is cut by its line ($hfw wide)"
        # readable: a narrow stage breaks a hint into lines before it draws it smaller
        hs=$(grep -A5 "^state hint $b " "$t" | grep -m1 "^state HintBox._xscale " | awk '{print $3}' || true)
        awk -v s="${hs:-0}" 'BEGIN { exit !(s + 0.5 >= 66) }' || fail "$name: the hint of $b is drawn at $hs %"
        # a page-bar hint keeps off the title
        if [[ $b == mnTop.* && -n ${box[SWFTITLE]:-} ]]; then
            d=$(overlap "$hint" "${box[SWFTITLE]}")
            ((d <= edge)) || fail "$name: the hint of $b $hint covers the title ${box[SWFTITLE]} by $d pixels"
        fi
        barbox=${box[${b%%.*}]:-}
        if [[ -n $barbox ]]; then
            d=$(overlap "$hint" "$barbox")
            ((d <= edge)) || fail "$name: the hint of $b $hint covers its bar $barbox by $d pixels"
        fi
    done
done
exit $failed
