#pragma once
#include <string>
#include <vector>

// A text bundle holds several text files: a block is a line with the file's path relative to
// the root, the file's lines, and an end line of 0x19 followed by "_EOF".

// Writes every complete block below root (folders created, "\" read as "/", each line ended by
// CR LF); a block whose path is absolute or climbs out with ".." is skipped. The files written.
int UnpackTextBundle(const std::vector<std::string>& lines, const std::string& root);
