// Filters imported from the class folder, applied to a clip and read back.
import flash.filters.BlurFilter;
import flash.filters.DropShadowFilter;
var E = flash.external.ExternalInterface;
function report(s) { E.call("trace", s); }
this.createEmptyMovieClip("box", 1);
box.beginFill(0xFF0000);
box.moveTo(0, 0);
box.lineTo(50, 0);
box.lineTo(50, 50);
box.lineTo(0, 50);
box.endFill();
var blur = new BlurFilter(4, 6, 2);
var shadow = new DropShadowFilter(3, 45, 0, 0.5, 4, 4, 1, 3, false, false);
box.filters = [blur, shadow];
var fs = box.filters;
report("filters " + fs.length);
report("blur " + fs[0].blurX + " " + fs[0].blurY + " " + fs[0].quality + " " + (fs[0] instanceof BlurFilter));
// Angle and alpha come back in the player's own precision.
report("shadow " + fs[1].distance + " " + Math.round(fs[1].angle) + " " + Math.round(fs[1].alpha * 10) / 10 + " " +
       (fs[1] instanceof DropShadowFilter));
box.filters = [];
report("cleared " + box.filters.length);
