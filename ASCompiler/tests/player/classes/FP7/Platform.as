class Platform {
    static function which() { return "fp7"; }
}
