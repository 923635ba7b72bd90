class Dog extends Animal {
    function Dog(n) { super(n); }
    function speak() { return super.speak() + ": woof"; }
}
