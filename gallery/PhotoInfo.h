#pragma once
// Lines of "PhotoInfo.txt": five fields, each followed by 0x17, lines ended by CR LF.
// Inside a field a backslash is doubled, a line break is "\n", a CR "\r" and 0x17 "\x17".
#include <string>
#include <string_view>
#include <vector>

constexpr char PhotoInfoSep = '\x17';

std::string EscapeInfoField(std::string_view raw);
std::string UnescapeInfoField(std::string_view field);

// Splits a record's text at its last 0x17 into link and comment: the comment's 0x05 become line
// breaks unless it is blanks only; a link shorter than 5 or not led by "http" or "file" is dropped.
void SplitLinkAndComment(const std::string& text, std::string& link, std::string& comment);

// A file name without its extension.
std::string FileStem(const std::string& name);

// One line (without its line end) from raw values; the EXIF lines are joined by line breaks.
std::string MakePhotoInfoLine(const std::string& fileName, const std::string& outName, const std::string& exifText,
                              const std::string& link, const std::string& comment);

// The five fields still escaped; false for a line of fewer than five.
bool SplitPhotoInfoLine(const std::string& line, std::vector<std::string>& fields);
