class util.MathUtil {
    static var TWICE = 2;
    static function square(x) { return x * x; }
    static function twice(x) { return x * TWICE; }
}
