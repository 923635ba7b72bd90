// Closures stored as handlers: onEnterFrame on the root, then a setInterval callback it starts.
var E = flash.external.ExternalInterface;
var frames = 0;
var ticks = 0;
var id;
function makeTicker(label) {
    return function () {
        ticks++;
        if (ticks == 2) {
            clearInterval(id);
            E.call("trace", label + " " + ticks);
        }
    };
}
onEnterFrame = function () {
    frames++;
    if (frames == 3) {
        E.call("trace", "enterFrame " + frames);
        delete onEnterFrame;
        id = setInterval(makeTicker("interval"), 10);
    }
};
