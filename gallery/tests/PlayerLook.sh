#!/usr/bin/env bash
# The gallery as people see it, checked on screenshots in the emulator: camera and phone pictures of
# four EXIF orientations shown upright, the title clear of the page bar or the photo under it in
# every style, a hint whose descender shows, and the pop-up thumbnail of the style without a band.
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
shots=${LOOK_SHOTS:-$work/shots}
mkdir -p "$work/pics" "$shots"
"$bin/gallery_fixture_pictures" "$work/pics" --oriented 1 3 p6 p8
title=FF00FF
stage=202020
failed=0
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
    if ! "$src/tools/player/run-swf" "$g/out/Flash.swf" --vars testhook=1 --steps "$steps" --timeout 60 >"$g/trace.log"; then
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
exit $failed
