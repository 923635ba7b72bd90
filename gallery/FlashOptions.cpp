/*
 * Covers the option handling that takes more than an assignment: storing folder paths, copying a
 * header while the target keeps some of its own fields, and cutting an overlong title.
 */
#include "gallery/FlashOptions.h"

#include "base/core/Paths.h"

namespace {

std::string StoreFolder(const std::string& folder) {
    if (folder.empty()) return folder;
    std::string f = IncludeTrailingPathDelimiter(folder);
    ForceFolder(f);
    return f;
}

}  // namespace

void TFlashHeader::SetImageFolder(const std::string& folder) { FImageFolder = StoreFolder(folder); }
void TFlashHeader::SetCacheFolder(const std::string& folder) { FCacheFolder = StoreFolder(folder); }

// The folder paths come over as already stored, so no folder is created here. A field added to the
// header is copied too unless it is saved and restored below.
void TFlashHeader::Assign(const TFlashHeader& s) {
    // Cell size, number-menu colours and menu widths stay the target's own.
    const bool cellAuto = CellAutoAdjust;
    const int cellWd = CellWd, cellHt = CellHt;
    const uint32_t numMenu = ColorNumMenu, numText = ColorNumText;
    const uint8_t alphaNum = AlphaNumMenu;
    const int menuWd = MenuWd, menuMasked = MenuMaskedWd;
    *this = s;
    CellAutoAdjust = cellAuto;
    CellWd = cellWd;
    CellHt = cellHt;
    ColorNumMenu = numMenu;
    ColorNumText = numText;
    AlphaNumMenu = alphaNum;
    MenuWd = menuWd;
    MenuMaskedWd = menuMasked;
}

std::string ClampTitle(const std::string& title) {
    size_t chars = 0;
    // For a title of 257 characters, chars is already 256 at the first byte of the last one, and
    // the cut falls just before it.
    for (size_t i = 0; i < title.size(); ++i) {
        // A character starts at every byte that does not continue a UTF-8 sequence.
        if ((static_cast<unsigned char>(title[i]) & 0xC0) != 0x80 && chars++ == MaxTitleLength)
            return title.substr(0, i);
    }
    return title;
}
