#!/usr/bin/env bash
# Every picture change keeps the picture on screen while the next one fades in: six changes (next,
# big next, previous, a thumbnail, a number, the slideshow) with the fade effect, pictures copied and
# embedded. Each picture is one flat colour; a screenshot taken during each fade must show the photo
# area as the previous colour with the new one over it, not the new colour over an empty area.
set -euo pipefail
source "$(dirname "$0")/PlayerFixture.sh" "$1"
shots=${TRANSITION_SHOTS:-$work/shots}
mkdir -p "$work/pics" "$shots"
colours=("230,30,30" "30,200,30" "30,30,220" "230,30,30" "30,30,220" "30,200,30")
for i in "${!colours[@]}"; do
    convert -size 320x240 "xc:rgb(${colours[$i]})" -quality 95 "$work/pics/p$i.jpg"
done
# change: the control clicked, the picture it shows, the one it leaves
changes=("@VCTRL.VNEXT 1 0" "@BIGNEXT 2 1" "@VCTRL.VPREV 1 2" "@macthumb.thumb3 3 1" "@mnBase.mnBand.mnItem5 4 3"
         "@VCTRL.VPLAY 5 4")
failed=0

# blend SHOT X Y OLD NEW: the 9 x 9 pixels around (X, Y) are OLD with NEW over it at an alpha
# between 3 and 97 percent, each channel within 24 of the mix
blend() {
    local rgb
    rgb=$(convert "$1" -crop "9x9+$(($2 - 4))+$(($3 - 4))" +repage -resize '1x1!' \
          -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:)
    awk -v p="$rgb" -v o="$4" -v n="$5" 'BEGIN {
        split(p, P, ","); split(o, O, ","); split(n, N, ",")
        best = 1e9
        for (k = 0; k <= 100; k++) {
            a = k / 100; e = 0
            for (c = 1; c <= 3; c++) { d = P[c] - (O[c] * (1 - a) + N[c] * a); if (d < 0) d = -d; if (d > e) e = d }
            if (e < best) { best = e; ba = k }
        }
        ok = best <= 24 && ba >= 3 && ba <= 97
        printf "%s: pixel %s, best as old %s under new %s at %d%% (off by %d)\n", ok ? "ok" : "FAIL", p, o, n, ba, best
        exit ok ? 0 : 1
    }'
}

made=()
for kind in copied embedded; do
    g=$work/$kind
    mkdir -p "$g"
    embed=0
    [[ $kind == embedded ]] && embed=1
    printf '[Flash]\nSWFStyleById=1\nSlideEffect=1\nFadeSpeed=40\nSlideIntervalTime=0\nFlashTitleOn=0\nCOLNUM=2\nROWNUM=2\nPhotoWd=320\nPhotoHt=240\nMusicON=0\n[ComPref]\nImageSavedInSWF=%s\nUseNumMenu=1\nVInfoOn=0\n' \
        "$embed" >"$g/p.pref"
    if ! HOME=$g "$bin/gallerytool" build --pictures "$work/pics" --out "$g/out" --pref "$g/p.pref" >"$g/build.log" 2>&1; then
        echo "$kind: gallerytool failed"; cat "$g/build.log"; failed=1; continue
    fi
    {
        echo "expect ^end 0 effect 1$ within 30000"
        echo "print bounds PBASE.img"
        for c in "${changes[@]}"; do
            read -r what to from <<<"$c"
            echo "click $what"
            echo "expect ^show $to$ within 10000"
            echo "expect ^effect 1$ within 20000"
            echo "wait 400"
            echo "screenshot $shots/$kind-$from-$to.png"
            echo "expect ^end $to effect 1$ within 30000"
        done
        echo "click @VCTRL.VPAUSE"
    } >"$g/steps"
    made+=("$kind")
    queue_run "$g/trace.log" "$g/out/Flash.swf" --vars testhook=1 --steps "$g/steps" --timeout 300
done
play_runs
for kind in "${made[@]}"; do
    g=$work/$kind
    if ! run_ok "$g/trace.log"; then
        echo "$kind: the movie failed its steps"; sed 's/^/  /' "$g/trace.log"; failed=1; continue
    fi
    b=$(grep -m1 "^state bounds PBASE.img " "$g/trace.log" | awk '{print $4}')
    IFS=, read -r x0 y0 x1 y1 <<<"$b"
    cx=$(((x0 + x1) / 2)) cy=$(((y0 + y1) / 2))
    echo "== $kind (photo area $b)"
    for c in "${changes[@]}"; do
        read -r what to from <<<"$c"
        echo -n "$what, picture $from to $to: "
        blend "$shots/$kind-$from-$to.png" "$cx" "$cy" "${colours[$from]}" "${colours[$to]}" || failed=1
    done
done
exit $failed
