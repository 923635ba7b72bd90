class Platform {
    static function which() { return "plain"; }
}
