// The placed clip "spinner": turns every frame until it is removed.
onClipEvent (load) {
    turns = 0;
}
onClipEvent (enterFrame) {
    _rotation += 10;
    turns++;
}
onClipEvent (unload) {
    flash.external.ExternalInterface.call("trace", "unload " + _name + " " + (turns > 2));
}
