interface shapes.IRound extends shapes.IShape {
    function radius():Number;
}
