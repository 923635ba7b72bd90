#pragma once
// The builder's result codes in words: what failed and the file or folder it names.
#include <string>

// The message for a result code and its text (a path for 11 to 14, the compiler's words for 15).
std::string BuildErrorMessage(int code, const std::string& text);

// What stands at a path that was to be a file: "a folder", "not a regular file", or empty for a
// regular file or nothing at all.
std::string NotAFileReason(const std::string& path);
