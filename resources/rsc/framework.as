// Gallery framework: pictures and their effects, slideshow, music, thumbnails,
// number menus, control bar, hints, caption box and the stage listener.
// Runs after the generated declarations (F... variables and arrays).
stop();
_quality = "BEST";

var EI = flash.external.ExternalInterface;

// ---- test reports (only when the movie is started with testhook=1) ----
var FTestHook:Boolean = (_root.testhook == "1");
function Report(s) {
    if (FTestHook) EI.call("trace", String(s));
}
function OneLine(s) {
    return String(s).split("\r\n").join("|").split("\n").join("|").split("\r").join("|");
}
// Centre of a named object in stage coordinates, for the test driver.
function WhereIs(path) {
    var parts = String(path).split(".");
    var mc = _root;
    for (var k = 0; k < parts.length; k++) {
        mc = mc[parts[k]];
        if (mc == undefined) return "none";
    }
    if (mc instanceof MovieClip) {
        var b = mc.getBounds(_root);
        return String(Math.round((b.xMin + b.xMax) / 2)) + "," + String(Math.round((b.yMin + b.yMax) / 2));
    }
    // A button has no bounds of its own: small arrows are centred on their origin, the others start there.
    var p = new Object();
    p.x = mc._x;
    p.y = mc._y;
    if (mc._width > 8 || mc._height > 10) {
        p.x += mc._width / 2;
        p.y += mc._height / 2;
    }
    mc._parent.localToGlobal(p);
    return String(Math.round(p.x)) + "," + String(Math.round(p.y));
}
// Stage rectangle "xMin,yMin,xMax,yMax" of a named clip or text field.
function BoundsOf(path) {
    var parts = String(path).split(".");
    var mc = _root;
    for (var k = 0; k < parts.length; k++) {
        mc = mc[parts[k]];
        if (mc == undefined) return "none";
    }
    var b;
    if (mc instanceof MovieClip) {
        b = mc.getBounds(_root);
    } else {
        var a = {x: mc._x, y: mc._y};
        var z = {x: mc._x + mc._width, y: mc._y + mc._height};
        mc._parent.localToGlobal(a);
        mc._parent.localToGlobal(z);
        b = {xMin: a.x, yMin: a.y, xMax: z.x, yMax: z.y};
    }
    return Math.round(b.xMin) + "," + Math.round(b.yMin) + "," + Math.round(b.xMax) + "," + Math.round(b.yMax);
}
function StateOf(what) {
    if (String(what).indexOf("bounds ") == 0) return BoundsOf(String(what).substr(7));
    if (what == "current") return String(FCurrent);
    if (what == "slide") return FSlidePlaying ? "on" : "off";
    if (what == "thumbstyle") return String(FThumbStyle);
    if (what == "page") return String(FPageFirst) + "-" + String(FPageLast);
    var parts = String(what).split(".");
    var mc = _root;
    for (var k = 0; k < parts.length - 1; k++) {
        mc = mc[parts[k]];
        if (mc == undefined) return "none";
    }
    return String(mc[parts[parts.length - 1]]);
}
if (FTestHook) {
    EI.addCallback("tvWhere", null, WhereIs);
    EI.addCallback("tvState", null, StateOf);
}

// ---- inputs that may be missing ----
if (!(FImgNum > 0)) FImgNum = 0;
if (!(FMusicNum > 0)) FMusicNum = 0;
if (!(FadeSpeed > 0)) FadeSpeed = 10;
if (FCOLNUM < 1 || FCOLNUM == undefined) FCOLNUM = 1;
if (FROWNUM < 1 || FROWNUM == undefined) FROWNUM = 1;

// ---- hints ----
var HintEN:Array = ["Volume", "Next image", "Previous image", "Thumbnail", "Thumbnail", "No link", "Link",
    "Original image", "Stop", "Slideshow", "Description", "Effect", "Previous page", "Next page", "Scroll"];
var HintJP:Array = ["音量", "次の画像", "前の画像", "一覧に戻る", "サムネイル", "リンク無", "リンク",
    "原画表示", "スライド停止", "スライドショー", "画像情報", "効果切替", "前ページへ", "次ページへ", "スクロール"];
var FHintEnglish:Boolean = FEigoOn;
// The hint line's size as built, before a hint widened or broke it.
var FHintLineWd;
var FHintLineHt;

var LangVars:LoadVars = new LoadVars();
LangVars.onLoad = function (ok) {
    if (ok) {
        var g = parseInt(LangVars.Gengo);
        if (g == 1) FHintEnglish = false;
        else if (g == 2) FHintEnglish = true;
    }
    Report("lang " + (FHintEnglish ? "en" : "ja"));
};
LangVars.load("lang.ini");

function HintText(n) {
    return FHintEnglish ? HintEN[n] : HintJP[n];
}
// bar: the control bar or the page bar the hint belongs to; shift: moved left by the hint width
function ShowHint(n, bar, onPageBar, shift) {
    if (HintBox == undefined) return;
    var t = HintText(n);
    var f = HintBox.MyLine;
    HintBox._xscale = HintBox._yscale = 100;
    if (f != undefined) {
        if (FHintLineHt == undefined) {
            FHintLineWd = f._width;
            FHintLineHt = f._height;
        }
        f._width = FHintLineWd;
        f._height = FHintLineHt;
        f.text = t;
        // The box grows to the text as this player draws it.
        var need = f.textWidth + 4;
        if (need > f._width) f._width = need;
        // A stage narrower than the box breaks the hint into lines (at blanks, or between the
        // characters of a word that has none), then draws what is still too wide smaller.
        if (f._width + 2 > FMovieWd) {
            var lines = WrapLines(f, t, FMovieWd - 6, false);
            f.text = lines;
            f._width = Math.max(f.textWidth + 4, 4);
            f._height = (FHintLineHt - 4) * lines.split("\n").length + 4;
        }
        if (HintBox.HintBack != undefined) {
            HintBox.HintBack._width = f._width + 2;
            HintBox.HintBack._height = f._height + 2;
        }
    }
    if (HintBox._width > FMovieWd) HintBox._xscale = HintBox._yscale = 100 * FMovieWd / HintBox._width;
    var x = _root._xmouse - 5;
    if (shift) x -= HintBox._width - 10;
    var y = onPageBar ? bar._y - bar._height - 3 : bar._y - HintBox._height - 3;
    // Inside the stage: below the bar when there is no room above it.
    if (y < 0) y = bar._y + bar._height + 3;
    HintBox._x = Math.max(0, Math.min(x, FMovieWd - HintBox._width));
    // Off the title over the page bar: below the bar.
    if (onPageBar && SWFTITLE != undefined && SWFTITLE._visible && y < bar._y) {
        var tb = SWFTITLE.getBounds(_root);
        if (HintBox._x < tb.xMax && HintBox._x + HintBox._width > tb.xMin && y < tb.yMax && y + HintBox._height > tb.yMin)
            y = bar._y + bar._height + 3;
    }
    HintBox._y = Math.max(0, Math.min(y, FMovieHt - HintBox._height));
    HintBox._visible = true;
    Report("hint " + t);
}
function HideHint() {
    if (HintBox._visible) Report("hint off");
    HintBox._visible = false;
}

// ---- working state ----
var FCurrent:Number = -1;
var FCurLoader:Number = 1;
var FShowSeq:Number = 0;
var FSlideTimer = null;
var FSlidePlaying:Boolean = false;
var FSoundOn:Boolean = true;
var FMusicNo:Number = -1;
var FMusicPlaying:Boolean = false;
var FVolume:Number = 50;
var FInfoShown:Boolean = FVInfoOn;
var FPerPage:Number = FCOLNUM * FROWNUM;
var FPageCount:Number = Math.ceil(FImgNum / FPerPage);
var FPageFirst:Number = -1;
var FPageLast:Number = -1;
var FThumbsShown:Boolean = false;
var FThumbLoaded:Array = [];
var FCells:Array = [];
var FBandExtent:Number = 0;
var FBandX0:Number = macthumb._x;
var FBandY0:Number = macthumb._y;
var FBandTarget:Number = 0;
var FAreaW:Number = PBASE.mask._width;
var FAreaH:Number = PBASE.mask._height;
var FMargin:Number = 7;
var FEffect:Number = 0;
var FEffectTimer = null;

// ---- per-frame tasks that are not effects (menus, sliders, pop-up, band) ----
var FTasks:Object = {};
var FTicker:MovieClip = _root.createEmptyMovieClip("FrameworkTicker", 16001);
FTicker.onEnterFrame = function () {
    for (var k in FTasks) {
        var f = FTasks[k];
        if (f != undefined && f()) delete FTasks[k];
    }
};
function RunTask(name, f) {
    FTasks[name] = f;
}
function StopTask(name) {
    delete FTasks[name];
}
function Ease(v, target, k) {
    return v + (target - v) / k;
}

// ---- pictures ----
function LoaderClip(n) {
    return PBASE.img["pic" + n];
}
function ShowControls(show) {
    VCTRL._visible = show;
    BIGPREV._visible = show;
    BIGNEXT._visible = show;
    if (FSWFStyle == 4) BIGEXIT._visible = show;
}
function ShowImage(i) {
    if (FImgNum <= 0 || PBASE == undefined) return;
    StopSlideTimer();
    StopEffect();
    FCurLoader = 1 - FCurLoader;
    FCurrent = i;
    var seq = ++FShowSeq;
    PBASE._visible = true;
    if (FVInfoOn && FInfoShown) MemoImg._visible = true;
    ShowControls(true);
    if (FSWFStyle == 4) SWFTITLE._visible = false;

    var cap = "(" + (i + 1) + "/" + FImgNum + ")";
    if (FileNameOnCmt) cap += " " + FOrgName[i] + "\n";
    else cap += "\n";
    if (FCmtLS[i] != undefined && FCmtLS[i] != "") cap += FCmtLS[i];
    else if (FPhotoExif[i] != undefined) cap += FPhotoExif[i];
    SetCaption(cap);

    var hasLink:Boolean = (FLinkLS[i] != undefined && FLinkLS[i] != "");
    var hasOrg:Boolean = (FOpenOrg[i] != undefined && FOpenOrg[i] != "");
    VCTRL.VLINK._visible = hasLink;
    VCTRL.VOPEN.enabled = hasOrg;
    VCTRL.VOPEN._alpha = hasOrg ? 100 : 40;
    Report("show " + i);
    Report("caption " + OneLine(cap));
    Report("controls link=" + (hasLink ? 1 : 0) + " open=" + (hasOrg ? 1 : 0));

    // The loaders swap depths as pictures come to the front: the new picture takes the place of its
    // own loader, never of the picture on screen.
    var cur = LoaderClip(FCurLoader);
    var depth = (cur != undefined) ? cur.getDepth() : 100 + FCurLoader;
    if (FImageSavedInSWF) {
        PBASE.img.attachMovie("LnkPhoto" + i, "pic" + FCurLoader, depth);
        StartEffect();
    } else {
        var mc = PBASE.img.createEmptyMovieClip("pic" + FCurLoader, depth);
        PROGIMG.bar._xscale = 0;
        PROGIMG._visible = true;
        var ld = new MovieClipLoader();
        var lis = {};
        lis.onLoadProgress = function (t, loaded, total) {
            if (seq == FShowSeq && total > 0) PROGIMG.bar._xscale = Math.floor(loaded / total * 100);
        };
        lis.onLoadInit = function (t) {
            if (seq != FShowSeq) return;
            PROGIMG._visible = false;
            StartEffect();
        };
        ld.addListener(lis);
        ld.loadClip(BaseURL + "photo/" + FImgName[i], mc);
    }
}
function NextImage() {
    if (FImgNum <= 0) return;
    ShowImage(FCurrent + 1 >= FImgNum ? 0 : FCurrent + 1);
}
function PrevImage() {
    if (FImgNum <= 0) return;
    ShowImage(FCurrent - 1 < 0 ? FImgNum - 1 : FCurrent - 1);
}

// ---- effects ----
function FrontOf(a, b) {
    if (a.getDepth() < b.getDepth()) a.swapDepths(b);
}
function BlurOf(v) {
    return [new flash.filters.BlurFilter(v, v, 1)];
}
function StopEffect() {
    delete PBASE.onEnterFrame;
    if (FEffectTimer != null) clearInterval(FEffectTimer);
    FEffectTimer = null;
}
function StartEffect() {
    var no = FEffectNo;
    if (no == 99) no = 1 + Math.floor(Math.random() * 6);
    if (FIsTemplate) {
        if (FSWFStyle != 4) no = 2;
        FIsTemplate = false;
    }
    if (no < 0 || no > 7 || no == undefined) no = 0;
    FEffect = no;
    var pic = LoaderClip(FCurLoader);
    var old = LoaderClip(1 - FCurLoader);
    if (old == undefined) old = PBASE.img.createEmptyMovieClip("pic" + (1 - FCurLoader), pic.getDepth() == 100 ? 101 : 100);
    old._visible = (FCurrent >= 0 && old._width > 0);

    // fit into the photo area, centred
    pic._xscale = 100;
    pic._yscale = 100;
    var w0 = pic._width;
    var h0 = pic._height;
    if (w0 > 0 && h0 > 0) {
        var s = Math.min(FAreaW / w0, FAreaH / h0) * 100;
        pic._xscale = s;
        pic._yscale = s;
    }
    var tx = (FAreaW - pic._width) / 2;
    var ty = (FAreaH - pic._height) / 2;
    var ts = pic._xscale;
    pic._x = tx;
    pic._y = ty;
    var fw = pic._width + 2 * FMargin;
    var fh = pic._height + 2 * FMargin;
    PBASE.frame._visible = (no == 5 || no == 7);
    if (!(no == 5 || no == 7)) {
        PBASE.frame._width = fw;
        PBASE.frame._height = fh;
    }
    Report("effect " + no);

    var a = 0;
    var v = 0;
    var r = 0;
    var b = 0;
    if (no == 0) {
        EndEffect();
    } else if (no == 1) {
        pic._alpha = 0;
        FrontOf(pic, old);
        var shrinking = (pic._width < old._width || pic._height < old._height);
        PBASE.onEnterFrame = function () {
            if (a < 80) a = Ease(a, 100, FadeSpeed);
            else a = Ease(a, 100, 10);
            pic._alpha = a;
            if (shrinking) old._alpha = 100 - a;
            if (a > 96) EndEffect();
        };
    } else if (no == 2) {
        r = Math.random() < 0.5 ? 179 : -179;
        PBASE._rotation = r;
        pic._alpha = 100;
        FrontOf(pic, old);
        PBASE.onEnterFrame = function () {
            v = 0.65 * v - r / 5;
            r += v;
            PBASE._rotation = r;
            old._alpha = Ease(old._alpha, 0, 5);
            if (Math.abs(v) < 0.05) EndEffect();
        };
    } else if (no == 3) {
        var kind = Math.floor(Math.random() * 5);
        if (kind <= 1) pic._x = tx - FAreaW;
        else if (kind == 2) pic._x = tx + FAreaW;
        else if (kind == 3) pic._y = ty - FAreaH;
        else pic._y = ty + FAreaH;
        pic._alpha = 0;
        PBASE.onEnterFrame = function () {
            var dx = (tx - pic._x) / 5;
            var dy = (ty - pic._y) / 5;
            pic._x += dx;
            pic._y += dy;
            old._x += dx;
            old._y += dy;
            pic._alpha = Ease(pic._alpha, 100, 5);
            if (Math.abs(dx) <= 1 && Math.abs(dy) <= 1) {
                pic._x = tx;
                pic._y = ty;
                EndEffect();
            }
        };
    } else if (no == 4) {
        if (Math.random() < 0.5) {
            pic._x = FAreaW / 2;
            pic._y = FAreaH / 2;
            pic._xscale = 10;
            pic._yscale = 10;
            pic._alpha = 0;
            FrontOf(pic, old);
            PBASE.onEnterFrame = function () {
                pic._x = Ease(pic._x, tx, 5);
                pic._y = Ease(pic._y, ty, 5);
                pic._xscale = Ease(pic._xscale, ts, 5);
                pic._yscale = pic._xscale;
                pic._alpha = Ease(pic._alpha, 100, 5);
                old._alpha = 100 - pic._alpha;
                if (pic._alpha > 97) {
                    pic._x = tx;
                    pic._y = ty;
                    pic._xscale = ts;
                    pic._yscale = ts;
                    EndEffect();
                }
            };
        } else {
            pic._alpha = 0;
            FrontOf(old, pic);
            var os = old._xscale / 10;
            var ow = old._width / 10;
            var oh = old._height / 10;
            PBASE.onEnterFrame = function () {
                old._x = Ease(old._x, (FAreaW - ow) / 2, 5);
                old._y = Ease(old._y, (FAreaH - oh) / 2, 5);
                old._xscale = Ease(old._xscale, os, 5);
                old._yscale = old._xscale;
                old._alpha = Ease(old._alpha, 10, 5);
                pic._alpha = 100 - old._alpha;
                if (old._alpha < 12) EndEffect();
            };
        }
    } else if (no == 5) {
        pic._alpha = 0;
        FrontOf(pic, old);
        FEffectTimer = setInterval((function () {
            a = Ease(a, 100, 10);
            pic._alpha = a;
            old._alpha = Ease(old._alpha, 0, 10);
            PBASE.frame._width = Ease(PBASE.frame._width, fw, 5);
            PBASE.frame._height = Ease(PBASE.frame._height, fh, 5);
            if (a > 96) {
                PBASE.frame._width = fw;
                PBASE.frame._height = fh;
                EndEffect();
            }
            updateAfterEvent();
        }), 60);
    } else {
        b = 100;
        a = 25;
        pic._alpha = a;
        pic.filters = BlurOf(b);
        FrontOf(pic, old);
        var blurStep = (no == 7) ? 10 : 5;
        FEffectTimer = setInterval((function () {
            a = Ease(a, 100, 10);
            b = Ease(b, 0, blurStep);
            pic._alpha = a;
            pic.filters = BlurOf(b);
            old._alpha = Ease(old._alpha, 0, 10);
            if (no == 7) {
                PBASE.frame._width = Ease(PBASE.frame._width, fw, 5);
                PBASE.frame._height = Ease(PBASE.frame._height, fh, 5);
            }
            if (b < 3) {
                if (no == 7) {
                    PBASE.frame._width = fw;
                    PBASE.frame._height = fh;
                }
                EndEffect();
            }
            updateAfterEvent();
        }), 30);
    }
}
function EndEffect() {
    StopEffect();
    StopSlideTimer();
    var pic = LoaderClip(FCurLoader);
    var old = LoaderClip(1 - FCurLoader);
    pic._alpha = 100;
    pic.filters = [];
    pic._visible = true;
    FrontOf(pic, old);
    old._alpha = 0;
    old._visible = false;
    PBASE._rotation = 0;
    Report("end " + FCurrent + " effect " + FEffect);
    if (FThumbsShown) MoveThumbsTo(FCurrent);
    if (FSlidePlaying) StartSlideTimer();
}

// ---- slideshow ----
function StopSlideTimer() {
    if (FSlideTimer != null) clearInterval(FSlideTimer);
    FSlideTimer = null;
}
function StartSlideTimer() {
    StopSlideTimer();
    FSlideTimer = setInterval((function () {
        Report("slide next");
        NextImage();
    }), FSlideIntervalTime);
}
function SlidePlay(show) {
    FSlidePlaying = show;
    VCTRL.VPAUSE._visible = show;
    VCTRL.VPLAY._visible = !show;
    Report("slide " + (show ? "on" : "off"));
    if (show) {
        StartSlideTimer();
        StartMusic();
    } else {
        StopMusic();
        StopSlideTimer();
    }
}

// ---- music ----
var MusicClip:MovieClip = _root.createEmptyMovieClip("FrameworkMusic", 16002);
var MusicSnd:Sound = new Sound(MusicClip);
// Pieces in a row that gave no sound; when every piece did, the music stops.
var FMusicMisses:Number = 0;
function NextMusic() {
    if (FMusicNum <= 0) return;
    FMusicNo++;
    if (FMusicNo >= FMusicNum) FMusicNo = 0;
    var n = FMusicNo;
    FMusicPlaying = true;
    MusicSnd = new Sound(MusicClip);
    MusicSnd.onSoundComplete = function () {
        if (FMusicPlaying) NextMusic();
    };
    if (FSoundSavedInSWF) {
        MusicSnd.attachSound("SWFMusic" + n);
        // A piece the movie could not carry is not in it: the next one follows at once.
        if (!(MusicSnd.duration > 0)) {
            Report("music " + n + " missing");
            MissedMusic();
            return;
        }
        FMusicMisses = 0;
        MusicSnd.setVolume(FVolume);
        MusicSnd.start();
        Report("music " + n + " SWFMusic" + n);
    } else {
        var snd = MusicSnd;
        snd.onLoad = function (ok) {
            if (!FMusicPlaying || snd != MusicSnd) return;
            if (!ok) {
                Report("music " + n + " missing");
                MissedMusic();
                return;
            }
            FMusicMisses = 0;
            snd.setVolume(FVolume);
            snd.start();
        };
        snd.loadSound(BaseURL + "music/" + FMusicName[n], false);
        Report("music " + n + " " + FMusicName[n]);
    }
}
function MissedMusic() {
    FMusicMisses++;
    if (FMusicMisses < FMusicNum) {
        NextMusic();
        return;
    }
    // No piece plays: the music stops; the sound switch keeps its state.
    FMusicMisses = 0;
    FMusicPlaying = false;
    Report("music none");
}
function StartMusic() {
    if (!FSoundOn || FMusicNum <= 0 || FMusicPlaying) return;
    NextMusic();
}
function StopMusic() {
    if (FMusicPlaying) Report("music off");
    FMusicPlaying = false;
    MusicSnd.stop();
}
function SetSound(show) {
    FSoundOn = show;
    VCTRL.VSOUNDON._visible = show;
    VCTRL.VSOUNDOFF._visible = !show;
    Report("sound " + (show ? "on" : "off"));
    if (FSlidePlaying) {
        if (show) StartMusic();
        else StopMusic();
    }
}
function ApplyVolume() {
    var vol = VCTRL.SOUNDVOL;
    var w = vol.base._width;
    if (!(w > 0)) return;
    FVolume = Math.max(0, Math.min(100, 100 * vol.knob._x / w));
    vol.bar._xscale = FVolume;
    MusicSnd.setVolume(FVolume);
}
function SetVolume(v) {
    var vol = VCTRL.SOUNDVOL;
    vol.knob._x = vol.base._width * v / 100;
    ApplyVolume();
}

// ---- thumbnails ----
function ThumbShadow() {
    return new flash.filters.DropShadowFilter(3, 45, 0x000000, 0.5, 4, 4, 1, 3, false, false);
}
// Sizes a cell around its loaded thumbnail (pic inside img, or the attached one).
function FitCell(cell, pic, embedded) {
    var w = pic._width;
    var h = pic._height;
    if (!embedded) {
        pic._x = (FThumbWd - w) / 2;
        pic._y = (FThumbHt - h) / 2;
    }
    cell.frame._width = w + 2 * FMargin;
    cell.frame._height = h + 2 * FMargin;
    var bl = cell.BlendLayer;
    bl._width = w;
    bl._height = h;
    bl.blendMode = "add";
    bl._visible = false;
    cell.loader._visible = false;
    cell.nowloading._visible = false;
}
// Fills a "thumb" cell with the thumbnail of picture i.
function FillCell(cell, i) {
    if (FImageSavedInSWF) {
        var pic = cell.attachMovie("LnkThumb" + i, "pic", 10);
        if (!FFramedThumb) pic.filters = [ThumbShadow()];
        cell.BlendLayer.swapDepths(11);
        FitCell(cell, pic, true);
        return true;
    }
    cell.loader._visible = true;
    cell.nowloading._visible = true;
    cell.loader.bar._xscale = 0;
    cell.BlendLayer._visible = false;
    var holder = cell.img.createEmptyMovieClip("pic", 1);
    var ld = new MovieClipLoader();
    var lis = {};
    lis.onLoadProgress = function (t, loaded, total) {
        if (total > 0) cell.loader.bar._xscale = Math.floor(loaded / total * 100);
    };
    lis.onLoadInit = function (t) {
        FitCell(cell, t, false);
        if (cell._name.indexOf("thumb") == 0) FThumbLoaded[i] = true;
        else Report("popup " + i + " loaded");
    };
    ld.addListener(lis);
    ld.loadClip(BaseURL + "thumb/" + FImgName[i], holder);
    return false;
}
function MakeCell(i) {
    var cell = macthumb["thumb" + i];
    if (cell != undefined) return cell;
    cell = macthumb.attachMovie("thumb", "thumb" + i, 1000 + i);
    cell.FNo = i;
    cell.vx = 0;
    cell.vy = 0;
    FCells[i] = cell;
    if (FillCell(cell, i)) FThumbLoaded[i] = true;
    cell.onRollOver = function () {
        if (FThumbBrightOn) cell.BlendLayer._visible = true;
        cell.swapDepths(macthumb.getNextHighestDepth());
        if (FThumbScaleOn) {
            RunTask("zoom" + i, (function () {
                cell._xscale = Ease(cell._xscale, 120, 6);
                if (cell._xscale >= 119) cell._xscale = 120;
                cell._yscale = cell._xscale;
                return cell._xscale == 120;
            }));
        }
        Report("over thumb " + i);
    };
    cell.onRollOut = cell.onDragOut = (function () {
        StopTask("zoom" + i);
        cell._xscale = 100;
        cell._yscale = 100;
        cell.BlendLayer._visible = false;
    });
    cell.onRelease = function () {
        StopTask("zoom" + i);
        cell._xscale = 100;
        cell._yscale = 100;
        cell.BlendLayer._visible = false;
        SelectPicture(i);
    };
    return cell;
}
// A thumbnail click (also the start of a slideshow that plays at once).
function SelectPicture(i) {
    if (FSWFStyle == 6) {
        if (FLinkLS[i] != undefined && FLinkLS[i] != "") getURL(FLinkLS[i], "_blank");
        else if (FOpenOrg[i] != undefined && FOpenOrg[i] != "") getURL(BaseURL + "original/" + FOpenOrg[i], "_blank");
        return;
    }
    ShowImage(i);
    if (FSWFStyle == 4) ShowThumbs(false);
}
function CellCol(k) {
    return FThumbStyle == 2 ? Math.floor(k / FROWNUM) : k % FCOLNUM;
}
function CellRow(k) {
    return FThumbStyle == 2 ? k % FROWNUM : Math.floor(k / FCOLNUM);
}
function IsTableStyle() {
    return FThumbStyle == 3 || FThumbStyle == 4;
}
function ShowThumbs(show) {
    FThumbsShown = show;
    macthumb._visible = show;
    mnTop._visible = show;
    mnBase._visible = show;
    Report("thumbs " + (show ? "on" : "off"));
    if (show) {
        if (IsTableStyle()) LayoutTable();
        else ShowPage(FPageFirst < 0 ? 0 : Math.floor(FPageFirst / FPerPage), true);
    }
}
// Page styles: shows page p, its cells flying in by the current style.
function ShowPage(p, force) {
    if (FImgNum <= 0) return;
    if (p < 0) p = 0;
    if (p > FPageCount - 1) p = FPageCount - 1;
    var first = p * FPerPage;
    if (first == FPageFirst && !force) return;
    var earlier = (FPageFirst >= 0 && first < FPageFirst);
    FPageFirst = first;
    FPageLast = Math.min(first + FPerPage, FImgNum) - 1;
    macthumb._x = FBandX0;
    macthumb._y = FBandY0;
    for (var i = 0; i < FImgNum; i++) {
        var c = macthumb["thumb" + i];
        if (c != undefined && (i < FPageFirst || i > FPageLast)) c._visible = false;
    }
    var n = FPageLast - FPageFirst + 1;
    var cells = [];
    for (var k = 0; k < n; k++) {
        var cell = MakeCell(first + k);
        cell._visible = true;
        cell._xscale = 100;
        cell._yscale = 100;
        cell.tx = CellCol(k) * FCellWd;
        cell.ty = CellRow(k) * FCellHt;
        cell.vx = 0;
        cell.vy = 0;
        if (FThumbStyle == 0) {
            cell._x = (FCOLNUM - 1) * FCellWd / 2;
            cell._y = (FROWNUM - 1) * FCellHt / 2;
        } else if (FThumbStyle == 1) {
            cell._y = cell.ty;
            cell._x = earlier ? -2 * FCellWd : FCOLNUM * FCellWd + FCellWd * 2 / 3;
        } else {
            cell._x = cell.tx;
            cell._y = earlier ? -2 * FCellHt : FROWNUM * FCellHt + FCellHt * 2 / 3;
        }
        cells.push(cell);
    }
    Report("page " + p + " " + FPageFirst + "-" + FPageLast);
    var style = FThumbStyle;
    RunTask("cells", (function () {
        var done = true;
        for (var k = 0; k < cells.length; k++) {
            var c = cells[k];
            if (style == 0) {
                c.vx = 0.7 * c.vx + (c.tx - c._x) / 10;
                c.vy = 0.6 * c.vy + (c.ty - c._y) / 10;
                c._x += c.vx;
                c._y += c.vy;
                if (Math.abs(c.tx - c._x) > 0.5 || Math.abs(c.ty - c._y) > 0.5 || Math.abs(c.vx) > 0.5 || Math.abs(c.vy) > 0.5) done = false;
            } else {
                // flow: each cell follows its neighbour in the row (style 1) or column (style 2)
                var line = (style == 1) ? FCOLNUM : FROWNUM;
                var pos = k % line;
                var target;
                if (earlier) {
                    target = (pos == 0) ? 0 : ((style == 1 ? cells[k - 1]._x : cells[k - 1]._y) + (style == 1 ? FCellWd : FCellHt));
                } else {
                    if (pos == line - 1 || k == cells.length - 1) target = (style == 1) ? c.tx : c.ty;
                    else target = (style == 1 ? cells[k + 1]._x : cells[k + 1]._y) - (style == 1 ? FCellWd : FCellHt);
                }
                if (style == 1) {
                    c._x = Ease(c._x, target, 2);
                    if (Math.abs(c.tx - c._x) > 0.5) done = false;
                } else {
                    c._y = Ease(c._y, target, 2);
                    if (Math.abs(c.ty - c._y) > 0.5) done = false;
                }
            }
        }
        if (done) {
            for (var j = 0; j < cells.length; j++) {
                cells[j]._x = cells[j].tx;
                cells[j]._y = cells[j].ty;
            }
            Report("thumbs settled");
        }
        return done;
    }));
    SetSliderKnob(p, FPageCount - 1);
}
// Table styles: every thumbnail at once, springing to its place in the table.
function LayoutTable() {
    var vertical = (FThumbStyle == 3);
    if (vertical) FBandExtent = FCellHt * (Math.ceil(FImgNum / FCOLNUM) - FROWNUM);
    else FBandExtent = FCellWd * (Math.ceil(FImgNum / FROWNUM) - FCOLNUM);
    if (FBandExtent < 0) FBandExtent = 0;
    FPageFirst = 0;
    FPageLast = FImgNum - 1;
    var cells = [];
    for (var i = 0; i < FImgNum; i++) {
        var cell = MakeCell(i);
        cell._visible = true;
        cell.tx = (vertical ? i % FCOLNUM : Math.floor(i / FROWNUM)) * FCellWd;
        cell.ty = (vertical ? Math.floor(i / FCOLNUM) : i % FROWNUM) * FCellHt;
        cell._x = -FCellWd;
        cell._y = -FCellHt;
        cell.vx = 0;
        cell.vy = 0;
        cells.push(cell);
    }
    Report("table " + (vertical ? "vertical" : "horizontal") + " extent " + FBandExtent);
    RunTask("cells", (function () {
        var done = true;
        for (var k = 0; k < cells.length; k++) {
            var c = cells[k];
            c.vx = 0.7 * c.vx + (c.tx - c._x) / 10;
            c.vy = 0.6 * c.vy + (c.ty - c._y) / 10;
            c._x += c.vx;
            c._y += c.vy;
            if (Math.abs(c.tx - c._x) > 0.5 || Math.abs(c.ty - c._y) > 0.5 || Math.abs(c.vx) > 0.5 || Math.abs(c.vy) > 0.5) done = false;
        }
        if (done) {
            for (var j = 0; j < cells.length; j++) {
                cells[j]._x = cells[j].tx;
                cells[j]._y = cells[j].ty;
            }
            Report("thumbs settled");
        }
        return done;
    }));
}
function BandPos() {
    return FThumbStyle == 3 ? macthumb._y : macthumb._x;
}
function BandStart() {
    return FThumbStyle == 3 ? FBandY0 : FBandX0;
}
function ClampBand(v) {
    var s = BandStart();
    return Math.max(s - FBandExtent, Math.min(s, v));
}
// Eases the band of a table style to target (by /k, snapping within snap pixels).
function MoveBand(target, k, snap) {
    FBandTarget = target;
    RunTask("band", (function () {
        var v = Ease(BandPos(), FBandTarget, k);
        var done = Math.abs(FBandTarget - v) <= snap;
        if (done) v = FBandTarget;
        if (FThumbStyle == 3) macthumb._y = v;
        else macthumb._x = v;
        if (done) Report("band " + Math.round(BandStart() - v));
        return done;
    }));
}
function NextPage() {
    var first = FPageFirst + FPerPage;
    if (first >= FImgNum) first = (FPageCount - 1) * FPerPage;
    ShowPage(Math.floor(first / FPerPage), false);
}
function PrevPage() {
    ShowPage(Math.floor(Math.max(0, FPageFirst - FPerPage) / FPerPage), false);
}
// Page bar PREV/NEXT: table styles jump half a page, page styles change the page.
function PageBarStep(dir) {
    if (FThumbStyle == 3) MoveBand(ClampBand(FBandTarget0() - dir * FCellHt * Math.ceil(FROWNUM / 2)), 5, 1);
    else if (FThumbStyle == 4) MoveBand(ClampBand(FBandTarget0() - dir * FCellWd * Math.ceil(FCOLNUM / 2)), 5, 1);
    else if (dir > 0) NextPage();
    else PrevPage();
}
function FBandTarget0() {
    return FTasks["band"] != undefined ? FBandTarget : BandPos();
}
function MoveThumbsTo(i) {
    var page = Math.floor(i / FPerPage);
    SetSliderKnob(page, FPageCount);
    if (IsTableStyle()) {
        // the last page stops where the band ends, without empty columns or rows
        if (FThumbStyle == 4) MoveBand(ClampBand(FBandX0 - FCellWd * page * FCOLNUM), 3, 2);
        else MoveBand(ClampBand(FBandY0 - FCellHt * page * FROWNUM), 3, 2);
    } else {
        ShowPage(page, false);
    }
}
function ResetThumbs() {
    StopTask("cells");
    StopTask("band");
    for (var i = 0; i < FImgNum; i++) {
        var c = macthumb["thumb" + i];
        if (c != undefined) c.removeMovieClip();
    }
    FPageFirst = -1;
    FPageLast = -1;
    macthumb._x = FBandX0;
    macthumb._y = FBandY0;
}
function NextThumbStyle() {
    var order = [0, 1, 3, 4];
    var next = 0;
    if (FThumbStyle == 0) next = 1;
    else if (FThumbStyle == 1 || FThumbStyle == 2) next = 3;
    else if (FThumbStyle == 3) next = 4;
    var keep = Math.max(0, FCurrent);
    ResetThumbs();
    FThumbStyle = next;
    Report("thumbstyle " + FThumbStyle);
    if (FThumbsShown) {
        if (IsTableStyle()) LayoutTable();
        else ShowPage(Math.floor(keep / FPerPage), true);
    }
}

// ---- page bar slider ----
var Slider:MovieClip = mnTop.THUMBPOSH;
function SliderLength() {
    return Slider.base._width;
}
function SetSliderKnob(page, pages) {
    if (Slider == undefined) return;
    if (pages <= 0 || FPageCount <= 1) Slider.knob._x = 0;
    else Slider.knob._x = Math.min(SliderLength(), SliderLength() * page / pages);
}
if (Slider != undefined) {
    Slider.knob.onPress = function () {
        var ky = Slider.knob._y;
        Slider.knob.startDrag(false, 0, ky, SliderLength(), ky);
        if (IsTableStyle()) {
            var knob = Slider.knob;
            RunTask("slider", (function () {
                var v = BandStart() - FBandExtent * knob._x / SliderLength();
                StopTask("band");
                if (FThumbStyle == 3) macthumb._y = v;
                else macthumb._x = v;
                return false;
            }));
        }
    };
    Slider.knob.onRelease = Slider.knob.onReleaseOutside = (function () {
        Slider.knob.stopDrag();
        StopTask("slider");
        if (!IsTableStyle()) ShowPage(Math.min(FPageCount - 1, Math.floor(FPageCount * Slider.knob._x / SliderLength())), false);
    });
}

// ---- page bar ----
function ScrollStart(dir) {
    if (!IsTableStyle()) {
        if (dir > 0) NextPage();
        else PrevPage();
        return;
    }
    var cellSize = (FThumbStyle == 3) ? FCellHt : FCellWd;
    var step = cellSize / 400;
    RunTask("scroll", (function () {
        step += (step + cellSize) / 400;
        StopTask("band");
        var v = ClampBand(BandPos() - dir * step);
        if (FThumbStyle == 3) macthumb._y = v;
        else macthumb._x = v;
        return false;
    }));
}
function ScrollStop() {
    if (FTasks["scroll"] != undefined) Report("scrolled " + Math.round(BandStart() - BandPos()));
    StopTask("scroll");
}
if (mnTop != undefined) {
    mnTop.PREV.onRelease = function () { PageBarStep(-1); };
    mnTop.NEXT.onRelease = function () { PageBarStep(1); };
    mnTop.PREV.onRollOver = function () { ShowHint(12, mnTop, true, false); };
    mnTop.NEXT.onRollOver = function () { ShowHint(13, mnTop, true, true); };
    mnTop.UP.onRollOver = function () { ShowHint(14, mnTop, true, false); ScrollStart(-1); };
    mnTop.DOWN.onRollOver = function () { ShowHint(14, mnTop, true, true); ScrollStart(1); };
    mnTop.UP.onRollOut = mnTop.DOWN.onRollOut = (function () { HideHint(); ScrollStop(); });
    mnTop.PREV.onRollOut = mnTop.NEXT.onRollOut = (function () { HideHint(); });
    mnTop.THUMBSEQ.onRelease = function () { NextThumbStyle(); };
    mnTop.THUMBSEQ.onRollOver = function () { ShowHint(11, mnTop, true, false); };
    mnTop.THUMBSEQ.onRollOut = function () { HideHint(); };
}

// ---- number menus ----
var PopCell:MovieClip = null;
var PopFor:Number = -1;
function HidePopup() {
    if (PopCell != null) PopCell.removeMovieClip();
    PopCell = null;
    StopTask("popup");
    if (PopFor >= 0) Report("popup off");
    PopFor = -1;
}
function ShowPopup(menu, i) {
    if (PopFor == i && PopCell != null) return;
    HidePopup();
    PopFor = i;
    PopCell = _root.attachMovie("thumb", "FrameworkPopup", 16010);
    if (FImageSavedInSWF) {
        var pic = PopCell.attachMovie("LnkThumb" + i, "pic", 10);
        if (!FFramedThumb) pic.filters = [ThumbShadow()];
        PopCell.BlendLayer.swapDepths(11);
        FitCell(PopCell, pic, true);
    } else {
        FillCell(PopCell, i);
    }
    var b = menu.getBounds(_root);
    var mh = b.yMax - b.yMin;
    var gap = FThumbScaleOn ? 0 : 4;
    var y = b.yMin + mh + FCellHt / 2 + mh / 2 + gap;
    if (y > Stage.height - 1.5 * FCellHt) y = b.yMin - FCellHt / 2 - mh / 2 - gap;
    var left = -(Stage.width - FMovieWd) / 2;
    var x = Math.max(left + FCellWd / 2 + 5, Math.min(left + Stage.width - FCellWd / 2 - 5, _root._xmouse));
    PopCell._x = x;
    PopCell._y = y;
    PopCell._xscale = 70;
    PopCell._yscale = 70;
    var c = PopCell;
    RunTask("popup", (function () {
        c._xscale = Ease(c._xscale, 120, 3);
        if (c._xscale > 117) c._xscale = 120;
        c._yscale = c._xscale;
        return c._xscale == 120;
    }));
    Report("popup " + i);
}
// Item of a number menu standing for picture no.
function MenuItemHandlers(menu, band, item, no) {
    item.gotoAndStop(1);
    item.onRollOver = function () {
        for (var j = 1; j <= FImgNum; j++) band["mnItem" + j].gotoAndStop(1);
        item.gotoAndStop(2);
        Report("menu item " + (no + 1));
        ShowPopup(menu, no);
    };
    item.onRollOut = item.onDragOut = (function () {
        item.gotoAndStop(1);
        HidePopup();
    });
    item.onPress = function () {
        HidePopup();
        ShowImage(no);
        if (FSWFStyle == 4) ShowThumbs(false);
    };
}
function SetupNumberMenu(menu, itemWd, maskedWd) {
    if (menu == undefined) return;
    var band = menu.mnBand;
    for (var k = 1; k <= FImgNum; k++) {
        var item = band["mnItem" + k];
        if (item == undefined) continue;
        MenuItemHandlers(menu, band, item, k - 1);
    }
    var x0 = band._x;
    var minX = x0 + maskedWd - itemWd * FImgNum;
    if (minX > x0) minX = x0;
    var speed = 0;
    var name = "menu" + menu._name;
    var scroll = function (dir) {
        speed = 0;
        RunTask(name, (function () {
            speed = Ease(speed, 20, 20);
            var x = band._x - dir * speed;
            if (x < minX) x = minX;
            if (x > x0) x = x0;
            band._x = x;
            if (x == minX || x == x0) {
                Report("menuband " + menu._name + " " + Math.round(x0 - x));
                return true;
            }
            return false;
        }));
    };
    menu.NEXT.onRollOver = function () { scroll(1); };
    menu.PREV.onRollOver = function () { scroll(-1); };
    menu.NEXT.onRollOut = menu.PREV.onRollOut = (function () { StopTask(name); });
}

// ---- POPID ----
var PopId:MovieClip = VCTRL.POPID;
var PopIdHome:Number = PopId._x;
var PopIdIn:Boolean = false;
function HidePopId() {
    if (PopId == undefined) return;
    StopTask("popid");
    PopIdIn = false;
    PopId._x = PopIdHome - FPopIdWd;
    PopId._alpha = 0;
    PopId._visible = false;
}
function SlidePopId() {
    if (PopId == undefined) return;
    PopIdIn = !PopIdIn;
    var target = PopIdIn ? PopIdHome : PopIdHome - FPopIdWd;
    var alpha = PopIdIn ? 100 : 0;
    PopId._visible = true;
    var shown = PopIdIn;
    RunTask("popid", (function () {
        PopId._x = Ease(PopId._x, target, 5);
        PopId._alpha = Ease(PopId._alpha, alpha, 20);
        if (Math.abs(PopId._x - target) <= 3) {
            PopId._x = target;
            if (!shown) PopId._visible = false;
            Report("popid " + (shown ? "in" : "out"));
            return true;
        }
        return false;
    }));
}
function MaskPopId() {
    if (PopId == undefined || COMMASK == undefined) return;
    var p = {x: PopIdHome, y: PopId._y};
    VCTRL.localToGlobal(p);
    COMMASK._x = p.x;
    COMMASK._y = p.y;
    COMMASK._width = FPopIdWd;
    COMMASK._height = PopId._height;
    PopId.setMask(COMMASK);
}

// ---- caption box ----
// Width of a text as a line field draws it.
function LineWidth(f, t) {
    f.text = t;
    return f.textWidth;
}
// The longest start of a word wider than the line that fits it (at least one character).
function LinePiece(f, word, room) {
    var lo = 1, hi = word.length - 1;
    while (lo < hi) {
        var mid = Math.ceil((lo + hi) / 2);
        if (LineWidth(f, word.substr(0, mid)) <= room) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}
// Lines of room pixels in the field f: broken at blanks, and inside a word only when the word
// alone is wider than the line (when latin is false, only a word of other than latin letters).
function WrapLines(f, cap, room, latin) {
    var out = [];
    var paras = String(cap).split("\r\n").join("\n").split("\r").join("\n").split("\n");
    for (var p = 0; p < paras.length; p++) {
        var words = paras[p].split(" ");
        var line = "";
        var fresh = true;
        for (var w = 0; w < words.length; w++) {
            var word = words[w];
            var joined = fresh ? word : line + " " + word;
            if (LineWidth(f, joined) <= room) {
                line = joined;
                fresh = false;
                continue;
            }
            if (!fresh) out.push(line);
            while (word.length > 1 && (latin || word.charCodeAt(0) >= 0x2E80) && LineWidth(f, word) > room) {
                var n = LinePiece(f, word, room);
                out.push(word.substr(0, n));
                word = word.substr(n);
            }
            line = word;
            fresh = (word == "");
        }
        out.push(line);
    }
    while (out.length > 1 && out[out.length - 1] == "") out.pop();
    return out.join("\n");
}
function WrapCaption(cap) {
    return WrapLines(MemoImg.MyLine, cap, MemoImg.MyLine._width - 4, true);
}
function SetCaption(cap) {
    var f = MemoImg.MyLine;
    if (f == undefined) return;
    f.mouseWheelEnabled = false;
    var lines = WrapCaption(cap);
    f.text = lines;
    f.scroll = 1;
    Report("caption lines " + lines.split("\n").length + " " + OneLine(lines));
}
function InfoOff() {
    FInfoShown = false;
    MemoImg._visible = false;
    Report("info off");
}
// The wheel over the box scrolls a caption longer than its six lines.
var CaptionWheel:Object = new Object();
CaptionWheel.onMouseWheel = function (delta) {
    var f = MemoImg.MyLine;
    if (f == undefined || !MemoImg._visible || !MemoImg.hitTest(_root._xmouse, _root._ymouse, false)) return;
    var s = f.scroll + (delta > 0 ? -1 : 1);
    f.scroll = Math.max(1, Math.min(f.maxscroll, s));
    Report("caption scroll " + f.scroll);
};
Mouse.addListener(CaptionWheel);
MemoImg.EXIT.onRelease = function () { InfoOff(); };
MemoImg.DRAGGER.onPress = function () {
    MemoImg.startDrag(false, 0, 0, FMovieWd - MemoImg._width, FMovieHt - MemoImg._height);
};
MemoImg.DRAGGER.onRelease = MemoImg.DRAGGER.onReleaseOutside = (function () {
    MemoImg.stopDrag();
    Report("caption at " + Math.round(MemoImg._x) + "," + Math.round(MemoImg._y));
});

// ---- controls ----
function ReturnToThumbs() {
    if (FSWFStyle != 4) return;
    StopEffect();
    PBASE._visible = false;
    MemoImg._visible = false;
    ShowControls(false);
    SWFTITLE._visible = true;
    SlidePlay(false);
    HideHint();
    ShowThumbs(true);
    if (FCurrent >= 0) MoveThumbsTo(FCurrent);
}
function OpenOriginal() {
    var i = FCurrent;
    if (i >= 0 && FOpenOrg[i] != undefined && FOpenOrg[i] != "") getURL(BaseURL + "original/" + FOpenOrg[i], "_blank");
}
function OpenLink() {
    var i = FCurrent;
    if (i >= 0 && FLinkLS[i] != undefined && FLinkLS[i] != "") getURL(FLinkLS[i], "_blank");
}
function ToggleInfo() {
    if (MemoImg._visible) {
        InfoOff();
        return;
    }
    FInfoShown = true;
    MemoImg._visible = true;
    Report("info on");
}
// Control bar button: action on release, hint n (a function of no arguments gives it).
function BarButton(btn, action, hint) {
    if (btn == undefined) return;
    btn.onRelease = action;
    btn.onRollOver = function () {
        ShowHint(typeof (hint) == "function" ? hint() : hint, VCTRL, false, false);
    };
    btn.onRollOut = btn.onDragOut = (function () { HideHint(); });
}
BarButton(VCTRL.VPREV, (function () { PrevImage(); }), 2);
BarButton(VCTRL.VNEXT, (function () { NextImage(); }), 1);
BarButton(VCTRL.VPLAY, (function () { SlidePlay(true); }), 9);
BarButton(VCTRL.VPAUSE, (function () { SlidePlay(false); }), 8);
BarButton(VCTRL.VINFO, (function () { ToggleInfo(); }), 10);
BarButton(VCTRL.VOPEN, (function () { OpenOriginal(); }), 7);
BarButton(VCTRL.VLINK, (function () { OpenLink(); }), (function () {
    return (FCurrent >= 0 && FLinkLS[FCurrent] != "") ? 6 : 5;
}));
BarButton(VCTRL.VRETURN, (function () { ReturnToThumbs(); }), 3);
BarButton(VCTRL.VPOPLS, (function () { SlidePopId(); }), 4);
BarButton(VCTRL.VSOUNDON, (function () { SetSound(false); }), 0);
BarButton(VCTRL.VSOUNDOFF, (function () { SetSound(true); }), 0);
BIGPREV.onRelease = function () { PrevImage(); };
BIGNEXT.onRelease = function () { NextImage(); };
BIGEXIT.onRelease = function () { ReturnToThumbs(); };

if (VCTRL.SOUNDVOL != undefined) {
    var knob = VCTRL.SOUNDVOL.knob;
    knob.onPress = function () {
        var ky = VCTRL.SOUNDVOL.knob._y;
        VCTRL.SOUNDVOL.knob.startDrag(false, 0, ky, VCTRL.SOUNDVOL.base._width, ky);
        RunTask("volume", (function () { ApplyVolume(); return false; }));
    };
    knob.onRelease = knob.onReleaseOutside = (function () {
        VCTRL.SOUNDVOL.knob.stopDrag();
        StopTask("volume");
        ApplyVolume();
    });
    knob.onRollOver = function () { ShowHint(0, VCTRL, false, false); };
    knob.onRollOut = function () { HideHint(); };
}

// ---- stage resizing ----
var StageListener:Object = {};
var VCtrlX:Number = VCTRL._x;
var VCtrlY:Number = VCTRL._y;
StageListener.onResize = function () {
    var sw = Stage.width;
    var sh = Stage.height;
    var dx = (sw - FMovieWd) / 2;
    if (VCTRL._visible) HidePopId();
    if (FSWFStyle == 4) {
        var ratio = Math.min(sw / FMovieWd, sh / FMovieHt);
        PBASE._xscale = PBASE._yscale = (ratio < 1) ? 100 * ratio : 100;
        VCTRL._x = (sw < FMovieWd) ? -dx + 3 : VCtrlX;
        VCTRL._y = (sh < FMovieHt) ? (FMovieHt + sh) / 2 - VCTRL._height - 3 : VCtrlY;
    }
    BIGPREV._x = -dx + 3;
    BIGPREV._y = FMovieHt / 2;
    BIGNEXT._x = (FMovieWd + sw) / 2 - BIGNEXT._width - 3;
    BIGNEXT._y = FMovieHt / 2;
    if (FBigExit_ON) {
        BIGEXIT._x = FMovieWd + dx - BIGEXIT._width - 3;
        BIGEXIT._y = -(sh - FMovieHt) / 2 + 3;
    }
    Report("resize " + sw + "x" + sh + " BIGPREV " + Math.round(BIGPREV._x) + "," + Math.round(BIGPREV._y) +
        " BIGNEXT " + Math.round(BIGNEXT._x) + "," + Math.round(BIGNEXT._y));
};
Stage.addListener(StageListener);

// ---- start ----
PBASE._visible = false;
MemoImg._visible = false;
VCTRL.VSOUNDOFF._visible = false;
VCTRL.VPAUSE._visible = false;
PROGIMG._visible = false;
COMMASK._visible = false;
HintBox._visible = false;
VCTRL.VPLAY._visible = !FSlidePlayOn;
VCTRL.VPAUSE._visible = FSlidePlayOn;
if (mnBase != undefined && FmenuMaskedWd >= FmenuWd * FImgNum) {
    mnBase.PREV._visible = false;
    mnBase.NEXT._visible = false;
}
if (PopId != undefined && FPopmenuMaskedWd >= FPopmenuWd * FImgNum) {
    PopId.PREV._visible = false;
    PopId.NEXT._visible = false;
}
if (mnBase != undefined && FThumbHeaderType != 2) {
    mnBase.PREV._visible = false;
    mnBase.NEXT._visible = false;
    mnBase.mnBand._visible = false;
}
if (PBASE != undefined) {
    PBASE.img.createEmptyMovieClip("pic0", 100);
    PBASE.img.createEmptyMovieClip("pic1", 101);
    PBASE.img.onRelease = function () { NextImage(); };
    PBASE.img.useHandCursor = false;
}
SetupNumberMenu(mnBase, FmenuWd, FmenuMaskedWd);
SetupNumberMenu(PopId, FPopmenuWd, FPopmenuMaskedWd);
MaskPopId();
HidePopId();
SetVolume(50);
Report("start style " + FSWFStyle + " thumbstyle " + FThumbStyle + " pictures " + FImgNum);

if (FSWFStyle <= 3) {
    ShowImage(0);
    ShowThumbs(true);
} else if (FSWFStyle == 4) {
    ShowControls(false);
    ShowThumbs(true);
} else if (FSWFStyle == 5) {
    ShowThumbs(false);
    ShowImage(0);
} else {
    ShowThumbs(true);
}
if (FSlidePlayOn && FSWFStyle != 6 && FImgNum > 0) {
    if (FSWFStyle == 4 || FCurrent < 0) SelectPicture(0);
    SlidePlay(true);
}
