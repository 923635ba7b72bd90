// Classes from the class folder "classes": constructors, super calls, statics, properties, interfaces.
import util.*;
var E = flash.external.ExternalInterface;
function report(s) { E.call("trace", s); }
var d = new Dog("rex");
report(d.speak());
report(d.describe());
report("dog is animal " + (d instanceof Animal) + " " + (d instanceof Dog));
var p = new Puppy();
report(p.speak());
report("count " + Animal.count);
var t = new Temperature();
t.celsius = 100;
report("temperature " + t.celsius + " " + t.fahrenheit);
t.fahrenheit = 0;
report("read-only " + t.fahrenheit);
var sq = new shapes.Square(3);
report("square " + sq.area() + " " + (sq instanceof shapes.IShape));
var c = new shapes.Circle(2);
report("circle " + c.area() + " " + (c instanceof shapes.IRound) + " " + (c instanceof shapes.IShape) + " " + (sq instanceof shapes.IRound));
report("static " + MathUtil.square(7) + " " + MathUtil.twice(5) + " " + util.MathUtil.TWICE);
report("platform " + Platform.which());
// Class code runs again later from a handler: its functions keep their own constant pool.
onEnterFrame = function () {
    delete onEnterFrame;
    report("later " + d.speak() + " " + Animal.count);
};
