#!/usr/bin/env bash
# The gallery as people see it, checked on screenshots in the emulator: camera and phone pictures of
# four EXIF orientations shown upright, the title clear of the page bar or the photo under it in
# every style, a hint whose descender shows, and the pop-up thumbnail of the style without a band.
# Then every shipped theme with a long title and a long comment: the title clear of the photo and of
# the thumbnail column, the big arrows clear of the thumbnail column, the comment wrapped inside its
# box with every line shown.
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
shots=${LOOK_SHOTS:-$work/shots}
mkdir -p "$work/pics" "$shots"
"$bin/gallery_fixture_pictures" "$work/pics" --oriented 1 3 p6 p8
title=FF00FF
stage=202020
failed=0
looks=()
themes=()
check() {
    if ! "$bin/gallery_look_probe" "$@"; then echo "failed: gallery_look_probe $*"; failed=1; fi
}
# "state bounds PATH X0,Y0,X1,Y1" lines of a run
bounds() { grep -m1 "^state bounds $1 " "$2" | awk '{print $4}'; }

for style in ${LOOK_STYLES:-0 1 2 3 4 5 6}; do
    g=$work/style$style
    mkdir -p "$g"
    # three thumbnails a page: four pictures need the page bar
    printf '[Flash]\nSWFStyleById=%s\nSlideEffect=0\nCOLNUM=3\nROWNUM=1\nColorStage=%s\nColorShadow=%s\nTitleFontAttr=20|0|%s|ＭＳ Ｐゴシック\n[ComPref]\nImageSavedInSWF=0\n' \
        "$style" "$stage" "$stage" "$title" >"$g/p.pref"
    if ! HOME=$g "$bin/gallerytool" build --pictures "$work/pics" --out "$g/out" --pref "$g/p.pref" >"$g/build.log" 2>&1; then
        echo "style $style: gallerytool failed"; cat "$g/build.log"; failed=1; continue
    fi
    steps=$g/steps
    if [[ $style == 5 ]]; then
        {
            echo "expect ^end 0"
            echo "click @VCTRL.VINFO"
            echo "expect ^info off"
            echo "wait 300"
            echo "screenshot $shots/title$style.png"
            for i in 0 1 2 3; do
                ((i == 0)) || { echo "click @VCTRL.VNEXT"; echo "expect ^end $i"; echo "wait 300"; }
                echo "print bounds PBASE.img"
                echo "screenshot $shots/upright$i.png"
            done
            # "p" stands in the middle of "Description", clear of the box's ends
            echo "move @VCTRL.VINFO"
            echo "expect ^hint Description$"
            echo "wait 300"
            echo "print bounds HintBox.MyLine"
            echo "screenshot $shots/hint.png"
            # The longest English hint is drawn whole inside its line.
            echo "move @VCTRL.VPREV"
            echo "expect ^hint Previous image$"
            echo "wait 300"
            echo "print HintBox.MyLine.textWidth"
            echo "print HintBox.MyLine._width"
            echo "screenshot $shots/hint-long.png"
            echo "click @VCTRL.VPOPLS"
            echo "expect ^popid in$"
            echo "move @VCTRL.POPID.mnBand.mnItem3"
            echo "expect ^popup 2$"
            echo "expect ^request: /thumb/3\\.jpg$"
            echo "expect ^popup 2 loaded$"
            echo "wait 500"
            echo "screenshot $shots/popup.png"
        } >"$steps"
    else
        printf 'expect ^thumbs settled\nwait 300\nscreenshot %s\n' "$shots/title$style.png" >"$steps"
    fi
    looks+=("$style")
    queue_run "$g/trace.log" "$g/out/Flash.swf" --vars testhook=1 --steps "$steps" --timeout 300
done
play_runs
for style in "${looks[@]}"; do
    g=$work/style$style
    if ! run_ok "$g/trace.log"; then
        echo "style $style: the movie failed its steps"; sed 's/^/  /' "$g/trace.log"; failed=1; continue
    fi
    echo "== style $style"
    check title "$shots/title$style.png" "$title" "$stage"
    if [[ $style == 5 ]]; then
        mapfile -t photos < <(grep "^state bounds PBASE.img " "$g/trace.log" | awk '{print $4}')
        for i in 0 1 2 3; do
            echo "picture $i"
            check upright "$shots/upright$i.png" "${photos[$i]:-none}"
        done
        check descender "$shots/hint.png" "$(bounds HintBox.MyLine "$g/trace.log")"
        text=$(grep -m1 "^state HintBox.MyLine.textWidth " "$g/trace.log" | awk '{print $3}')
        line=$(grep -m1 "^state HintBox.MyLine._width " "$g/trace.log" | awk '{print $3}')
        if ! awk -v t="${text:-999}" -v l="${line:-0}" 'BEGIN { exit !(t + 4 <= l) }'; then
            echo "failed: the hint \"Previous image\" ($text wide) is cut by its line ($line wide)"; failed=1
        fi
    fi
done

# ---- the shipped themes ----
# rectangles "x0,y0,x1,y1" that share more than a pixel's edge
overlap() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        split(a, p, ","); split(b, q, ",")
        exit !(p[1] < q[3] - 1 && q[1] < p[3] - 1 && p[2] < q[4] - 1 && q[2] < p[4] - 1) }'
}
state() { grep -m1 "^state $1 " "$2" | awk '{print $3}'; }
comment="Evening light over the pond in the city park, autumn leaves drifting on the water"
mkdir -p "$work/tpics"
"$bin/gallery_fixture_pictures" "$work/tpics" --commented c0 "$comment"
"$bin/gallery_fixture_pictures" "$work/tpics" --oriented 1 3 6
for pref in "$src"/resources/themes/*.pref; do
    theme=$(basename "$pref" .pref)
    style=$(sed -n 's/^SWFStyleById=//p' "$pref" | tr -d '\r')
    g=$work/theme-$theme
    mkdir -p "$g"
    sed 's/^FlashTitle=.*/FlashTitle=Autumn walks in the city park/' "$pref" >"$g/p.pref"
    if ! HOME=$g "$bin/gallerytool" build --pictures "$work/tpics" --out "$g/out" --pref "$g/p.pref" >"$g/build.log" 2>&1; then
        echo "$theme: gallerytool failed"; cat "$g/build.log"; failed=1; continue
    fi
    {
        # Styles 4 and 6 open on their thumbnails, 5 on the photo alone, the others on both.
        [[ $style == 4 || $style == 6 ]] || echo "expect ^caption \\(1/4\\)"
        if [[ $style == 5 ]]; then echo "expect ^end 0"; else echo "expect ^thumbs settled"; fi
        echo "wait 500"
        for what in SWFTITLE PBASE.frame BIGPREV BIGNEXT MemoImg MemoImg.MyLine; do echo "print bounds $what"; done
        for v in FrThumb_Left FrThumb_Top FrThumb_Right FrThumb_Bottom FInfoShown; do echo "print $v"; done
        for v in textWidth textHeight _width _height maxscroll; do echo "print MemoImg.MyLine.$v"; done
        echo "screenshot $shots/theme-$theme.png"
    } >"$g/steps"
    themes+=("$theme $style")
    queue_run "$g/trace.log" "$g/out/Flash.swf" --vars testhook=1 --steps "$g/steps" --timeout 300
done
play_runs
for entry in "${themes[@]}"; do
    read -r theme style <<<"$entry"
    g=$work/theme-$theme
    if ! run_ok "$g/trace.log"; then
        echo "$theme: the movie failed its steps"; sed 's/^/  /' "$g/trace.log"; failed=1; continue
    fi
    echo "== theme $theme (style $style)"
    t=$g/trace.log
    title=$(bounds SWFTITLE "$t")
    photo=$(bounds PBASE.frame "$t")
    column="$(state FrThumb_Left "$t"),$(state FrThumb_Top "$t"),$(state FrThumb_Right "$t"),$(state FrThumb_Bottom "$t")"
    # The thumbnails behind the photo and the photo over the thumbnails' page take turns on the
    # stage; a movie of thumbnails alone has no photo.
    if [[ $style != 4 && $style != 6 ]]; then
        if overlap "$title" "$photo"; then echo "failed: $theme: the title $title overlaps the photo $photo"; failed=1; fi
        if [[ $style != 5 ]] && overlap "$title" "$column"; then
            echo "failed: $theme: the title $title overlaps the thumbnail column $column"; failed=1
        fi
        for arrow in BIGPREV BIGNEXT; do
            box=$(bounds $arrow "$t")
            if [[ $style != 5 ]] && overlap "$box" "$column"; then
                echo "failed: $theme: $arrow $box lies over the thumbnail column $column"; failed=1
            fi
        done
        # The comment: wrapped at the box's width, every line inside the box.
        tw=$(state MemoImg.MyLine.textWidth "$t"); th=$(state MemoImg.MyLine.textHeight "$t")
        fw=$(state MemoImg.MyLine._width "$t"); fh=$(state MemoImg.MyLine._height "$t")
        ms=$(state MemoImg.MyLine.maxscroll "$t")
        if ! awk -v tw="${tw:-999}" -v fw="${fw:-0}" 'BEGIN { exit !(tw + 4 <= fw) }'; then
            echo "failed: $theme: the comment ($tw wide) is cut by its box ($fw wide)"; failed=1
        fi
        if ! awk -v th="${th:-999}" -v fh="${fh:-0}" -v ms="${ms:-9}" 'BEGIN { exit !(th + 4 <= fh && ms == 1) }'; then
            echo "failed: $theme: the comment's lines ($th high, maxscroll $ms) do not all show in its box ($fh high)"
            failed=1
        fi
        if ! awk -v th="${th:-0}" 'BEGIN { exit !(th >= 30) }'; then
            echo "failed: $theme: the comment ($th high) was not wrapped onto more lines"; failed=1
        fi
        memo=$(bounds MemoImg "$t"); line=$(bounds MemoImg.MyLine "$t")
        if ! awk -v a="$line" -v b="$memo" 'BEGIN { split(a, p, ","); split(b, q, ",")
                exit !(p[1] >= q[1] && p[2] >= q[2] && p[3] <= q[3] && p[4] <= q[4]) }'; then
            echo "failed: $theme: the comment's field $line leaves its box $memo"; failed=1
        fi
    fi
done
exit $failed
