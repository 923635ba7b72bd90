class Animal {
    static var count = 0;
    var name;
    var legs = 4;
    function Animal(n) {
        name = n;
        count++;
    }
    function speak() { return name + " makes a sound"; }
    function describe() { return "animal " + name + " on " + legs + " legs"; }
}
