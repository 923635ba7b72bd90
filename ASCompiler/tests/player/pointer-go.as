// The handlers of the button "go".
on (rollOver) {
    flash.external.ExternalInterface.call("trace", "button rollOver " + presses);
}
on (press) {
    presses++;
    flash.external.ExternalInterface.call("trace", "button press " + presses);
}
on (release) {
    flash.external.ExternalInterface.call("trace", "button release " + (this == _root) + " " + this.go._name);
}
on (keyPress "<Enter>") {
    flash.external.ExternalInterface.call("trace", "enter");
}
