#pragma once
// The picture-information line of album files: field 0 the file name, ":", then fields 1 to 36
// each led by character 25 (0x19); and the edit data a companion viewer leaves after a marker
// in a picture's EXIF data. One codec for the album files and every other reader of the lines.
//
// Texts holding 0x19, CR, LF or the escape byte itself are written with the escape byte 0x1B
// followed by the character plus 0x40, so every text reads back as it was; a line without such
// characters is written exactly as before and any older line reads back unchanged. The file name
// ends at the last ":" before the first 0x19, so names may hold ":".
#include <memory>
#include <string>
#include <vector>

#include "pictinfo/core/PictInfo.h"

constexpr char PictInfoFieldSep = '\x19';
constexpr char PictInfoEscape = '\x1B';
extern const char* const EditMarker;  // "@@TVRL"

// Writes the line; the record's ThumbSize becomes its thumbnail's size, 0 without one.
void PictInfoToText(TPictInfo& info, std::string& line);
// Fills the record from the line (the fields it carries; missing fields 0 or empty; a line
// without ":" is a file name alone); true.
bool ParsePictInfoText(TPictInfo& info, const std::string& line, std::vector<std::string>* work = nullptr);
std::unique_ptr<TPictInfo> PictInfoFromText(const std::string& line, std::vector<std::string>* work = nullptr);

void ParseEditMarker(const std::string& comment, std::string& before, std::string& editData, int& minor, int& major);
// true when the edit data has at least 12 fields (then stored), else false and the record unchanged.
bool ApplyEditMarkerData(TPictInfo& info, const std::string& editData, std::vector<std::string>* work = nullptr);

// The escaping of one text field.
std::string EscapePictInfoText(const std::string& text);
std::string UnescapePictInfoText(const std::string& text);
