// Movie clip methods and properties, the stage, Key, Math, String and Array as the gallery script
// uses them; then per-frame handlers on a clip, an interval on a method and the placed clip's unload.
var E = flash.external.ExternalInterface;
function say(s) { E.call("trace", s); }

var holder = createEmptyMovieClip("holder", 1);
say("create " + holder._name + " " + holder.getDepth() + " " + (holder == _root.holder) + " " + typeof (holder));
var b = attachMovie("box", "b1", 10, {_x: 5});
say("attach " + b._name + " " + b._width + " " + b._height + " " + b._x);
say("next depth " + getNextHighestDepth());
var d = b.duplicateMovieClip("b2", 20, {_y: 7});
say("duplicate " + d._name + " " + _root.b2._width + " " + b2._y + " " + b2._x);
b2.removeMovieClip();
say("remove " + typeof (_root.b2) + " " + getNextHighestDepth());
holder.swapDepths(b);
say("swapDepths " + holder.getDepth() + " " + b.getDepth());
b._x = 12.5; b._y = 3; b._xscale = 200; b._alpha = 50; b._visible = false;
say("properties " + b._x + " " + b._y + " " + b._xscale + " " + b._width + " " + b._alpha + " " + b._visible);
b._rotation = 90;
say("rotation " + b._rotation + " " + b._width + " " + b._height);
say("frames " + b._currentframe + " " + b._totalframes);

var c = attachMovie("box", "c1", 30, {_x: 100, _y: 100});
var e = attachMovie("box", "e1", 31, {_x: 110, _y: 110});
say("hitTest " + c.hitTest(110, 110, true) + " " + c.hitTest(150, 150, true) + " " + c.hitTest(e) + " " + c.hitTest(b));
var r = c.getBounds(_root);
say("getBounds " + r.xMin + " " + r.xMax + " " + r.yMin + " " + r.yMax);
var pt = {x: 5, y: 6};
c.localToGlobal(pt);
var back = {x: 130, y: 140};
c.globalToLocal(back);
say("localToGlobal " + pt.x + " " + pt.y + " " + back.x + " " + back.y);

Stage.scaleMode = "noScale";
Stage.align = "TL";
var resizer = {};
resizer.onResize = function () { say("resized"); };
Stage.addListener(resizer);
say("stage " + Stage.width + " " + Stage.height + " " + Stage.scaleMode + " " + Stage.align);
var keys = {};
keys.onKeyDown = function () { say("key down"); };
Key.addListener(keys);
say("key " + Key.SPACE + " " + Key.LEFT + " " + Key.ENTER + " " + Key.isDown(Key.SPACE));

say("math " + Math.floor(-2.5) + " " + Math.ceil(2.1) + " " + Math.round(2.5) + " " + Math.round(-2.5) + " " +
    Math.max(3, 8) + " " + Math.min(3, 8) + " " + Math.abs(-4) + " " + Math.pow(2, 10) + " " + Math.sqrt(81));
var rnd = Math.random();
var pick = 1 + Math.floor(Math.random() * 6);
say("random " + (rnd >= 0 && rnd < 1) + " " + (pick >= 1 && pick <= 6));

var g = "Gallery";
var abc = "a,b,c";
say("string " + g.substr(1, 3) + " " + g.substring(3, 1) + " " + g.indexOf("l") + " " + g.lastIndexOf("l") + " " +
    g.split("l").length + " " + g.toUpperCase() + " " + g.charAt(0) + " " + g.charCodeAt(0) + " " + g.slice(-3));
say("string more " + String.fromCharCode(72, 105) + " " + abc.split(",").join("+") + " " + g.length + " " +
    g.indexOf("z") + " " + ("x" + 1 + 2) + " " + (1 + 2 + "x"));
say("numbers " + (255).toString(16) + " " + parseInt("0x1F") + " " + parseFloat("3.5px") + " " + isNaN(Number("q")) +
    " " + (Number("12") + 1) + " " + Math.floor(7 / 2));

var a = [3, 1, 2];
var lenAfterPush = a.push(10);
var popped = a.pop();
var shifted = a.shift();
var lenAfterUnshift = a.unshift(0);
say("array " + lenAfterPush + " " + popped + " " + shifted + " " + lenAfterUnshift + " " + a.join(","));
var s2 = [1, 2, 3, 4, 5];
var removed = s2.splice(1, 2, "x", "y", "z");
say("splice " + removed.join(",") + " " + s2.join(",") + " " + s2.slice(1, 3).join(",") + " " + s2.slice(-2).join(","));
var nums = [10, 9, 100, 1];
nums.sort(Array.NUMERIC);
var words = ["b", "C", "a"];
words.sort();
var byFn = [3, 1, 2];
var descending = function (x, y) { return y - x; };
byFn.sort(descending);
say("sort " + nums.join(",") + " " + words.join(",") + " " + byFn.join(","));
var recs = [{n: 3, t: "c"}, {n: 1, t: "a"}, {n: 2, t: "b"}];
recs.sortOn("n");
var joined = [1, 2].concat([3], 4);
say("sortOn " + recs[0].t + recs[1].t + recs[2].t + " concat " + joined.length + " " + joined.join("") + " reverse " +
    [1, 2, 3].reverse().join(""));
var three = new Array(3), pair = new Array(3, 4);
var sparse = [];
sparse[4] = "e";
say("array length " + sparse.length + " " + typeof (sparse[0]) + " " + three.length + " " + pair.length);

var ticks = 0;
c.onEnterFrame = function () {
    ticks++;
    this._x += 2;
    if (ticks == 3) {
        delete this.onEnterFrame;
        say("clip enterFrame " + ticks + " " + this._x + " " + typeof (this.onEnterFrame));
        timer.start();
    }
};
var timer = {runs: 0};
timer.start = function () { this.id = setInterval(this, "tick", 10, "arg"); };
timer.tick = function (p) {
    this.runs++;
    if (this.runs == 2) {
        clearInterval(this.id);
        say("interval method " + this.runs + " " + p);
        say("spinner turned " + (spinner._rotation != 0) + " " + (spinner.turns > 2));
        spinner.swapDepths(40);
        spinner.removeMovieClip();
    }
};
