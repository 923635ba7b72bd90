// Exceptions, switch, for-in, with and tellTarget, closures and calls in the player.
var E = flash.external.ExternalInterface;
function say(s) { E.call("trace", s); }

function nested() {
    var r = "";
    try {
        try { r += "a"; throw "in"; } catch (e) { r += "b" + e; throw "out"; } finally { r += "c"; }
    } catch (e2) { r += "d" + e2; } finally { r += "e"; }
    return r;
}
say("nested try " + nested());

function finallyOnReturn() {
    var log = [];
    var f = function () { try { log.push("try"); return "ret"; } finally { log.push("fin"); } };
    var v = f();
    return v + " " + log.join(",");
}
say("finally on return " + finallyOnReturn());

function rethrow() {
    try {
        try { throw new Error("deep"); } catch (e) { throw e; }
    } catch (outer) { return "caught " + outer.message + " " + (outer instanceof Error); }
}
say("rethrow " + rethrow());

function throwObject() {
    try { throw {code: 7, text: "seven"}; } catch (o) { return o.code + o.text; }
}
say("throw object " + throwObject());

function noCatch() {
    var r = "";
    try { try { r += "x"; throw 1; } finally { r += "f"; } } catch (n) { r += "c" + n; }
    return r;
}
say("finally without catch " + noCatch());

function word(s) {
    var r = "";
    switch (s) {
        default: r += "?";
        case "a": r += "A";
        case "b": r += "B"; break;
        case "c": r += "C";
    }
    return r;
}
say("switch strings " + word("a") + " " + word("b") + " " + word("c") + " " + word("z"));

function parity(n) {
    switch (n % 2) { case 0: return "even"; default: return "odd"; }
}
say("switch return " + parity(4) + " " + parity(7));

function nestedSwitch(a, b) {
    var r = "";
    switch (a) {
        case 1:
            switch (b) { case 1: r += "11"; break; default: r += "1x"; }
            r += "|";
            break;
        default: r += "xx";
    }
    return r;
}
say("nested switch " + nestedSwitch(1, 1) + " " + nestedSwitch(1, 2) + " " + nestedSwitch(2, 1));

var arr = [10, 20, 30];
var total = 0; var names = [];
for (var k in arr) { total += arr[k]; names.push(k); }
names.sort();
say("for-in array " + total + " " + names.join(""));

function findKey(o, v) {
    for (var k in o) { if (o[k] == v) return k; }
    return "none";
}
say("for-in return " + findKey({a: 1, b: 2}, 2) + " " + findKey({a: 1}, 5));

var objs = {p: 1, q: 2, r: 3};
var seen = 0;
for (var key in objs) { delete objs[key]; seen++; }
var left = 0;
for (key in objs) left++;
say("for-in delete " + seen + " " + left);

var outerLoop = 0;
for (var a1 in {x: 1, y: 2}) { for (var a2 in {u: 1, v: 2, w: 3}) { outerLoop++; if (outerLoop % 2 == 0) break; } }
say("for-in nested break " + outerLoop);

var point = {x: 3, y: 4};
with (point) { x = x * 10; wsum = x + y; }
say("with assigns " + point.x + " " + wsum + " " + point.wsum);

var inner = {z: 5};
var outerW = {z: 1, o: inner};
with (outerW) { with (o) { say("with nested " + z); } }

_root.createEmptyMovieClip("target", 5);
target.count = 1;
tellTarget ("target") { count = count + 41; }
say("tellTarget " + target.count + " " + _root.count);

function makeCounters() {
    var list = [];
    for (var i = 0; i < 3; i++) {
        var make = function (j) { return function () { return j * 10; }; };
        list.push(make(i));
    }
    return list;
}
var cs = makeCounters();
var c0 = cs[0], c1 = cs[1], c2 = cs[2];
say("closures per loop " + c0() + " " + c1() + " " + c2());

function account(start) {
    var balance = start;
    var o = {};
    o.deposit = function (n) { balance += n; return balance; };
    o.get = function () { return balance; };
    return o;
}
var acc1 = account(5); var acc2 = account(100);
acc1.deposit(3); acc2.deposit(1);
say("closures shared state " + acc1.get() + " " + acc2.get());

var holder = {name: "h"};
holder.hello = function (greet) { return greet + " " + this.name; };
var other = {name: "o"};
say("call and apply " + holder.hello("hi") + " " + holder.hello.call(other, "yo") + " " + holder.hello.apply(other, ["hey"]));

function countArgs() { return arguments.length + ":" + arguments[arguments.length - 1]; }
say("arguments " + countArgs(1, 2, 3) + " " + countArgs("one"));

var handlers = {};
handlers.onTick = function () { return "tick " + this.label; };
handlers.label = "L";
var stored = handlers.onTick;
say("handler method " + handlers.onTick() + " " + typeof stored);
