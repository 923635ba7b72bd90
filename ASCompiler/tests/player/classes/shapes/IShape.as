interface shapes.IShape {
    function area():Number;
}
