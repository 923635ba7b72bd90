#pragma once
// Text values as ActionScript string-literal contents.
#include <string>
#include <string_view>

// From a field of "PhotoInfo.txt": its escapes pass through, quotes and control characters are escaped.
std::string ScriptTextFromInfo(std::string_view field);
// The text the movie shows for a field of "PhotoInfo.txt": its escapes decoded as the literal
// made by ScriptTextFromInfo reads.
std::string DisplayTextFromInfo(std::string_view field);
// From a plain value: every backslash, quote and control character escaped.
std::string ScriptText(std::string_view raw);
