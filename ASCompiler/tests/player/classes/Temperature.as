class Temperature {
    private var c = 0;
    function get celsius() { return c; }
    function set celsius(v) { c = v; }
    function get fahrenheit() { return c * 9 / 5 + 32; }
}
