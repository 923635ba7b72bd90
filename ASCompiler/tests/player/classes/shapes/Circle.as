class shapes.Circle implements shapes.IRound {
    var r;
    function Circle(v) { r = v; }
    function radius() { return r; }
    function area() { return Math.round(Math.PI * r * r); }
}
