// The photo holder of a movie without pictures: an empty clip.
onClipEvent (load) {
    stop();
}
