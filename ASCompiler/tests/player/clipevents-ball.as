// Handlers of the placed clip: load once, enterFrame until the third frame.
onClipEvent (load) {
    var E = flash.external.ExternalInterface;
    E.call("trace", "load " + this._name);
    n = 0;
}
onClipEvent (enterFrame) {
    n++;
    if (n == 3) {
        flash.external.ExternalInterface.call("trace", "enterFrame " + n);
    }
}
