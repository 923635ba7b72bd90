// Filters, sounds, a picture through MovieClipLoader, variables from text files and a new window.
// Loads run one after another; their reports are kept and traced together at the end, after the
// emulator has shown every request.
stop();
var E = flash.external.ExternalInterface;
var log = [];
function note(s) { log.push(s); }

var pic = createEmptyMovieClip("pic", 1);
var blur = new flash.filters.BlurFilter(8, 4, 2);
var shadow = new flash.filters.DropShadowFilter(3, 45, 0x000000, 0.5, 4, 4, 1, 3, false, false);
pic.filters = [blur, shadow];
blur.blurX = 20;
var got = pic.filters;
E.call("trace", "filters " + got.length + " " + got[0].blurX + " " + got[0].blurY + " " + got[0].quality + " " +
       (got[1] instanceof flash.filters.DropShadowFilter) + " " + got[1].distance + " " + got[1].alpha);
pic.filters = [];
E.call("trace", "filters cleared " + pic.filters.length);

var music = createEmptyMovieClip("music", 2);
var snd = new Sound(music);
snd.attachSound("tone");
snd.setVolume(30);
E.call("trace", "sound " + snd.getVolume() + " " + (snd.duration > 400 && snd.duration < 700));

var mcl = new MovieClipLoader();
var watcher = {progress: 0};
watcher.onLoadStart = function (target) { note("onLoadStart " + target._name); };
watcher.onLoadProgress = function (target, loaded, total) { this.progress++; this.loaded = loaded; this.total = total; };
watcher.onLoadInit = function (target) {
    note("onLoadProgress " + (this.progress > 0) + " " + (this.loaded == this.total));
    note("onLoadInit " + target._width + " " + target._height);
    loadVars();
};
watcher.onLoadError = function (target, code) { note("onLoadError " + code); finish(); };
mcl.addListener(watcher);
mcl.loadClip("photo.jpg", pic);

function loadVars() {
    var lv = new LoadVars();
    lv.onLoad = function (ok) {
        note("LoadVars " + ok + " " + this.title + " " + (this.count * 2));
        loadVariables("lang.txt", music);
        music.onEnterFrame = function () {
            if (this.done == "1") {
                delete this.onEnterFrame;
                note("loadVariables " + this.Gengo);
                streamSound();
            }
        };
    };
    lv.load("vars.txt");
}

function streamSound() {
    var stream = new Sound(music);
    stream.onLoad = function (ok) {
        note("loadSound " + ok + " " + (this.duration > 400));
        finish();
    };
    stream.loadSound("tone.mp3", false);
}

function finish() {
    for (var i = 0; i < log.length; i++) E.call("trace", log[i]);
    getURL("page.html", "_blank");
}
