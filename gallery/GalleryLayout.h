#pragma once
// Layout of the gallery movie: cell and band sizes, the thumbnail and photo areas, the movie size.
#include <cstdint>

#include "gallery/FlashOptions.h"

// Right and bottom exclusive, as the system rectangle.
struct TLayoutRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TLayoutRect&) const = default;
};

struct TGalleryLayout {
    int OX = 5, OY = 5;
    int TitleWd = 0, TitleHt = 0;
    int TitleX = 0, TitleY = 0;
    // The width the title may take without running over the photo, the thumbnails or the stage's
    // edge (0 without a title).
    int TitleRoom = 0;
    int NumTop = 25, NumBot = 25;
    int CellWd = 0, CellHt = 0;
    int PadX = 0, PadY = 0;
    int BandW = 0, BandH = 0;
    TLayoutRect FrThumb, FrImg;
    int Width = 0, Height = 0;
};

struct TLayoutInput {
    const TFlashHeader* Header = nullptr;
    TSWFStyle Style = TSWFStyle::CSTHUMB_BOTTOM;
    TSWFNumHeader NumMenuFlags = 0;
    int TitleWd = 0, TitleHt = 0;  // 0, 0 without a title
    bool HasCredit = false;
    int CreditHt = 0;  // the credit's drawn height; 0: a line of the default size
};

// The whole layout; the cell size follows the options (computed when CellAutoAdjust).
TGalleryLayout ComputeGalleryLayout(const TLayoutInput& in);
