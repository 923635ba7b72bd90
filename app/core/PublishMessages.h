#pragma once
// What the main window says when making a movie fails, or leaves something out.
#include <string>
#include <vector>

// The message for a builder's result code and text: none for a stop (code 1), message 85 for a
// missing file (11), 86 for an unreadable picture (12), and message 87 with the code and text for
// any other failure (for 15 the text is the compiler's message).
std::string PublishErrorMessage(int code, const std::string& text);

// The message for a movie made without some of its music: a line in the interface's language,
// then the builder's note on each piece left out; none without notes.
std::string PublishNotesMessage(const std::vector<std::string>& notes);
