#pragma once
// The movie's file name as the user types it on page 3.
#include <string>

// The file-name part of text (after its last "/") with its extension replaced by ".swf"; only
// ".swf" when no name is left.
std::string MovieFileName(const std::string& text);
