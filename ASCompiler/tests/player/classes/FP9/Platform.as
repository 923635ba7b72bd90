class Platform {
    static function which() { return "fp9"; }
}
