/*
 * Turns a typed path or name into the name of its movie file.
 */
#include "app/core/MovieFileName.h"

std::string MovieFileName(const std::string& text) {
    // Without a slash, npos + 1 wraps to 0 and the whole text is kept.
    std::string name = text.substr(text.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name + ".swf";
}
