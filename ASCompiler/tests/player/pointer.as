// A button and an attached clip clicked through the emulator: the button's on() handlers, then the
// clip's handlers assigned as functions.
stop();
var E = flash.external.ExternalInterface;
presses = 0;
var box = attachMovie("box", "box1", 10, {_x: 300, _y: 200});
box.onRollOver = function () { E.call("trace", "clip rollOver " + this._name); };
box.onRelease = function () { E.call("trace", "clip release " + this._x + " " + presses); };
E.call("trace", "ready " + typeof (go) + " " + box._width);
