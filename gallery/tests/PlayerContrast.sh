#!/usr/bin/env bash
# Every system theme keeps its texts readable: on screenshots of each theme's gallery in the emulator,
# the contrast of the number menu, the thumbnails' "Loading", the controller's glyphs, the hint and
# the caption against what is under them is at least 3:1. A text's ink is its pixel farthest in
# luminance from the median of its box, the median standing for what is under it.
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
shots=${CONTRAST_SHOTS:-$work/shots}
mkdir -p "$work/pics" "$shots"
"$bin/gallery_fixture_pictures" "$work/pics" 13
failed=0
played=()
# "state bounds PATH X0,Y0,X1,Y1" lines of a run
# (nothing for an object the style does not have)
bounds() { grep -m1 "^state bounds $1 " "$2" | awk '{print $4}' || true; }

# contrast SHOT X0,Y0,X1,Y1: the ratio of the box's ink to its median, as a number with 2 decimals
contrast() {
    local x0 y0 x1 y1
    IFS=, read -r x0 y0 x1 y1 <<<"$2"
    convert "$1" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -depth 8 txt:- | awk -F'[(),]' '
        function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        NR > 1 { print 0.2126 * lin($3) + 0.7152 * lin($4) + 0.0722 * lin($5) }' | sort -g | awk '
        { l[++n] = $1 }
        END {
            if (n == 0) { print "0.00"; exit }
            bg = l[int((n + 1) / 2)]
            hi = (l[n] + 0.05) / (bg + 0.05)
            lo = (bg + 0.05) / (l[1] + 0.05)
            printf "%.2f\n", (hi > lo ? hi : lo)
        }'
}

for pref in "$src"/resources/themes/*.pref; do
    theme=$(basename "$pref" .pref)
    # CONTRAST_ONLY=NAME checks one theme only.
    [[ -n ${CONTRAST_ONLY:-} && $CONTRAST_ONLY != "$theme" ]] && continue
    style=$(grep -m1 '^SWFStyleById=' "$pref" | tr -dc 0-9)
    g=$work/$theme
    mkdir -p "$g"
    # Copied pictures, so that the thumbnails can be kept loading.
    sed 's/^ImageSavedInSWF=.*/ImageSavedInSWF=0/; s/^AutoPlay=.*/AutoPlay=0/' "$pref" >"$g/p.pref"
    if ! HOME=$g "$bin/gallerytool" build --pictures "$work/pics" --out "$g/out" --pref "$g/p.pref" >"$g/build.log" 2>&1; then
        echo "$theme: gallerytool failed"; cat "$g/build.log"; failed=1; continue
    fi
    rm -f "$g/out/thumb/"*
    {
        echo "expect ^start style"
        # the thumbnails in their places and the first photo shown, in either order
        case $style in
            4 | 6) echo "expect ^thumbs settled$ within 30000" ;;
            5) echo "expect ^end 0 within 30000" ;;
            *) printf 'expect ^(end 0|thumbs settled) within 30000\n%.0s' 1 2 ;;
        esac
        echo "wait 1000"
        echo "print bounds mnBase.mnBand.mnItem1"
        echo "print bounds macthumb.thumb0.nowloading"
        echo "screenshot $shots/$theme-thumbs.png"
        if [[ $style != 6 ]]; then
            # a number, as the thumbnails are kept loading
            if [[ $style == 4 ]]; then
                echo "click @mnBase.mnBand.mnItem1"
                echo "expect ^end 0 within 30000"
            fi
            echo "move @VCTRL.VNEXT"
            echo "expect ^hint Next image$"
            echo "wait 400"
            echo "print bounds VCTRL.VNEXT"
            echo "print bounds HintBox.MyLine"
            echo "print bounds MemoImg.MyLine"
            echo "screenshot $shots/$theme-photo.png"
            echo "click @VCTRL.VPOPLS"
            echo "expect ^popid in$"
            echo "wait 3000"
            echo "print bounds VCTRL.POPID.mnBand.mnItem1"
            echo "screenshot $shots/$theme-popid.png"
        fi
    } >"$g/steps"
    played+=("$theme $style")
    queue_run "$g/trace.log" "$g/out/Flash.swf" --vars testhook=1 --steps "$g/steps" --timeout 120
done
play_runs
for entry in "${played[@]}"; do
    read -r theme style <<<"$entry"
    g=$work/$theme
    if ! run_ok "$g/trace.log"; then
        echo "$theme: the movie failed its steps"; sed 's/^/  /' "$g/trace.log" 2>/dev/null; failed=1; continue
    fi
    echo "== $theme (style $style)"
    measured=0
    for item in "numbers mnBase.mnBand.mnItem1 thumbs" "Loading macthumb.thumb0.nowloading thumbs" \
                "glyph VCTRL.VNEXT photo" "hint HintBox.MyLine photo" "caption MemoImg.MyLine photo" \
                "numbers VCTRL.POPID.mnBand.mnItem1 popid"; do
        read -r what path shot <<<"$item"
        b=$(bounds "$path" "$g/trace.log")
        [[ -z $b || $b == none ]] && continue
        c=$(contrast "$shots/$theme-$shot.png" "$b")
        measured=$((measured + 1))
        if awk -v c="$c" 'BEGIN { exit !(c >= 3) }'; then
            echo "ok: $what $c:1 at $b"
        else
            echo "FAIL: $what $c:1 at $b (below 3:1)"; failed=1
        fi
    done
    ((measured >= 2)) || { echo "FAIL: $theme: only $measured texts found"; failed=1; }
done
exit $failed
