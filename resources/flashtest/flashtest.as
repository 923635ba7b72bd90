// The Flash check movie: a turning ring of coloured dots around a check mark; once it has played
// a few frames it reports "flashtest: playing" to the page.
var E = flash.external.ExternalInterface;
Stage.scaleMode = "showAll";

function disc(mc, x, y, r, colour) {
    mc.beginFill(colour, 100);
    mc.moveTo(x + r, y);
    var k = 0.4142;
    var s = 0.7071;
    mc.curveTo(x + r, y + r * k, x + r * s, y + r * s);
    mc.curveTo(x + r * k, y + r, x, y + r);
    mc.curveTo(x - r * k, y + r, x - r * s, y + r * s);
    mc.curveTo(x - r, y + r * k, x - r, y);
    mc.curveTo(x - r, y - r * k, x - r * s, y - r * s);
    mc.curveTo(x - r * k, y - r, x, y - r);
    mc.curveTo(x + r * k, y - r, x + r * s, y - r * s);
    mc.curveTo(x + r, y - r * k, x + r, y);
    mc.endFill();
}

var back = this.createEmptyMovieClip("back", 1);
back.beginFill(0x1C2A48, 100);
back.moveTo(0, 0);
back.lineTo(640, 0);
back.lineTo(640, 480);
back.lineTo(0, 480);
back.lineTo(0, 0);
back.endFill();

var colours = [0xE84A5F, 0xFF847C, 0xFECEA8, 0xF9D56E, 0x99B898, 0x2A9D8F, 0x3FA7D6, 0x7F7CD6];
var ring = this.createEmptyMovieClip("ring", 2);
ring._x = 320;
ring._y = 240;
for (var i = 0; i < 8; i++) {
    var a = i * Math.PI / 4;
    disc(ring, Math.cos(a) * 150, Math.sin(a) * 150, 26, colours[i]);
}

var mark = this.createEmptyMovieClip("mark", 3);
disc(mark, 320, 240, 90, 0xFFFFFF);
mark.lineStyle(22, 0x2A9D8F, 100);
mark.moveTo(272, 242);
mark.lineTo(308, 278);
mark.lineTo(372, 204);

var frames = 0;
this.onEnterFrame = function () {
    ring._rotation += 3;
    frames++;
    if (frames == 15) E.call("trace", "flashtest: playing");
};
