import shapes.IShape;
class shapes.Square implements IShape {
    var side;
    function Square(s) { side = s; }
    function area() { return side * side; }
}
