/*
 * Puts a builder's result code and its text into one message, and asks the file system what stands
 * at the path where that may explain the failure.
 */
#include "gallery/BuildMessages.h"

#include <sys/stat.h>

#include "gallery/FlashFrame.h"

std::string NotAFileReason(const std::string& path) {
    struct stat st;
    // An empty path, a failed stat and a regular file all give no reason; stat follows links, so a
    // link to a folder counts as a folder.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    return S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
}

std::string BuildErrorMessage(int code, const std::string& text) {
    auto withReason = [&](const std::string& words) {
        const std::string reason = NotAFileReason(text);
        return words + text + (reason.empty() ? "" : " (" + reason + ")");
    };
    switch (code) {
    case feNone:
        return "";
    case feStopped:
        return "stopped";
    case feNoPictures:
        return "no pictures to make a gallery of";
    case feFileMissing:
        return "picture file missing: " + text;
    case fePictureUnreadable:
        return withReason("picture cannot be read: ");
    case feFolder:
        return "folder cannot be made: " + text;
    case feWriteFailed:
        return withReason("file cannot be written: ");
    case feScriptFailed:
        return "script does not compile: " + text;
    }
    return "error: " + text;
}
