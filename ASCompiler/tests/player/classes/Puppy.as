// No constructor: the implicit one calls Dog's with no arguments.
class Puppy extends Dog {
    function speak() { return "small " + super.speak(); }
}
