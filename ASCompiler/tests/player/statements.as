// Loops, switch, break and continue, for-in, with, try, functions and closures in the player.
var E = flash.external.ExternalInterface;
function say(s) { E.call("trace", s); }

var s = "";
var i = 0;
while (i < 5) { i++; if (i == 2) continue; if (i == 4) break; s += i; }
say("while " + s);

s = ""; i = 0;
do { i++; if (i == 2) continue; s += i; } while (i < 4);
say("do " + s);

s = "";
for (var k = 0; k < 6; k++) { if (k % 2) continue; s += k; }
say("for " + s);

var o = {a: 1, b: 2, c: 3};
var n = 0; var sum = 0;
for (var p in o) { n++; sum += o[p]; }
say("for-in " + n + " " + sum);

n = 0;
for (p in o) { n++; break; }
var after = [];
after.push("x");
say("for-in break " + n + " " + after.length);

function sw(x) {
    var r = "";
    switch (x) {
        case 1: r += "one";
        case 2: r += "two"; break;
        default: r += "def";
        case 3: r += "three";
    }
    return r;
}
say("switch " + sw(1) + " " + sw(2) + " " + sw(3) + " " + sw(9));

s = "";
for (i = 0; i < 4; i++) {
    switch (i) { case 1: continue; case 2: s += "b"; break; default: s += "d"; }
    s += i;
}
say("switch continue " + s);

var w = {v: 7};
with (w) { say("with " + v); }

function thrower(f) {
    var r = "";
    try { r += "t"; if (f) throw "boom"; r += "u"; } catch (e) { r += "c" + e; } finally { r += "f"; }
    return r;
}
say("try " + thrower(false) + " " + thrower(true));

function counter() { var c = 0; return function () { c++; return c; }; }
var next = counter();
next(); next();
say("closure " + next());

function outer() { function inner(a) { return a * 2; } return inner(21); }
say("nested " + outer());

function fact(m) { return m <= 1 ? 1 : m * fact(m - 1); }
say("recursion " + fact(5));

var q = {v: 1}; var calls = 0;
function getQ() { calls++; return q; }
getQ().v += 5; getQ().v++;
say("compound " + q.v + " " + calls);

function del() { var loc = 1; return delete loc; }
say("delete " + del());
