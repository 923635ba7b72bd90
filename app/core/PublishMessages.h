#pragma once
// What the main window says when making a movie fails.
#include <string>

// The message for a builder's result code and text: none for a stop (code 1), message 85 for a
// missing file (11), 86 for an unreadable picture (12), and message 87 with the code and text for
// any other failure (for 15 the text is the compiler's message).
std::string PublishErrorMessage(int code, const std::string& text);
