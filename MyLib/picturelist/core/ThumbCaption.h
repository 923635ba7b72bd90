#pragma once
// The caption texts of thumbnail cells and the caption type of a list.
#include <cstdint>
#include <string>

#include "pictinfo/core/PictInfo.h"

// Bits of a caption type: 0 name, 1 date, 2 size.
enum : uint8_t { ctName = 1, ctDate = 2, ctSize = 4 };
using TCaptionType = uint8_t;

TCaptionType MakeCaptionType(bool name, bool date, bool size);
void SplitCaptionType(TCaptionType t, bool& name, bool& date, bool& size);
inline int CaptionTypeToInt(TCaptionType t) { return t & 7; }
inline TCaptionType IntToCaptionType(int v) { return static_cast<TCaptionType>(v & 7); }

struct TCaptionParams {
    TCaptionType Type = ctName;
    int PictWidth = 160;
    int PictHeight = 120;
    int FileNameFontHeight = 12;  // pixel height of the caption font
    bool MasterOpened = false;
    bool HideExtension = false;
    std::string EntryTitle;  // master-opened lists: the title of the entry's list
    bool BackupEntry = false;
};

// The first count characters of a UTF-8 text, never cutting a character.
std::string Utf8Prefix(const std::string& s, size_t count);
size_t Utf8Length(const std::string& s);
// The name as the caption shows it: over 20 characters cut to 20 + "...", and in pictures
// 80 pixels wide or less always the first 10 + "...".
std::string CaptionName(const std::string& name, int pictWidth);
// " 0.5KB" (a tenth of a KB) up to 1024 bytes, else " 977KB".
std::string CaptionFileSize(int64_t size);
// The caption lines of a cell joined by carriage returns; position is the list index.
std::string MakeCaptionText(const TPictInfo& p, int position, const TCaptionParams& c);

// The caption of a group's header band: the group caption and its count, or for a folded group
// the number of pictures folded into it.
std::string GroupHeaderText(const std::string& caption, int count, bool folded, int foldedCount);
