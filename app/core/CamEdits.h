#pragma once
// What the picture editor reads from and writes into a picture record, without the window: the
// link and comment text, the crop ratio text, the turn of an icon's Tag, the info bar's modes, the
// link history file and the address a browser reports.
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/DamagedFiles.h"

inline constexpr char kLinkSeparator = '\x17';
inline constexpr char kCommentLineSeparator = '\x05';
inline constexpr int kUrlHistoryMax = 16;

struct TLinkAndComment {
    std::string Link;
    std::vector<std::string> Lines;
};

// The text is cut at its last 0x17 into the link and the comment, the comment at each 0x05 into its
// lines; a text without 0x17 is a link alone.
TLinkAndComment SplitPictComment(const std::string& comment);
// The comment's lines joined by 0x05.
std::string JoinCommentLines(const std::vector<std::string>& lines);
// link + 0x17 + the joined lines.
std::string JoinPictComment(const std::string& link, const std::vector<std::string>& lines);
// The record's text with its link (isLink) or its comment part replaced by text.
std::string ReplaceCommentPart(const std::string& comment, const std::string& text, bool isLink);

// A crop ratio w:h; free is 1:0.
struct TCropRatio {
    uint16_t W = 1, H = 0;
    bool Free() const { return H == 0; }
    // Height over width, as the canvas takes it; 0 when free.
    double Value() const { return W == 0 ? 0.0 : double(H) / double(W); }
    bool operator==(const TCropRatio&) const = default;
};

// "0" or freeText mean free (true); otherwise "w:h" split at the last ":" into two numbers with
// 1/100 <= w/h <= 100 (true), anything else gives the free ratio and false.
bool ParseCropRatio(const std::string& text, const std::string& freeText, TCropRatio& ratio);

// The orientation code a turn icon's Tag stands for: 0 right (8), 1 left (6), 2 and 3 mirrored
// (2, 4); Tag 4 turns nothing (1); any other Tag 0.
int OrientCodeForTag(int tag);
inline constexpr int kNoTurnTag = 4;
// The code that undoes an orientation code (a turn left undoes a turn right; the others undo
// themselves).
int InverseOrientation(int code);

// The info bar's mode as it is kept: 4 becomes 5, values above 7 become 0.
int InfoBarMode(int mode);

// The address in a browser's window information: from the second character up to the first
// double quote followed by a comma; "" when there is no such pair.
std::string AddressFromWindowInfo(const std::string& reply);

// The link history: one address a line; a missing file is an empty list. A file that cannot be read
// whole as text (base/core/DamagedFiles.h) is an empty list too, with the damage in *damage.
std::vector<std::string> ReadUrlHistory(const std::string& file, TFileDamage* damage = nullptr);
bool WriteUrlHistory(const std::string& file, const std::vector<std::string>& lines);
