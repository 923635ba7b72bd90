#pragma once
// A date-sorted list of pictures with coloured thumbnails, grouped by day, for the calendar tests.
#include <string>

#include "imaging/core/JpegImage.h"
#include "pictinfo/core/PlistDates.h"
#include "picturelist/core/PictListTypes.h"

namespace calfixture {

inline std::vector<uint8_t> Thumb(int w, int h, uint32_t rgb) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // a light diagonal stripe so the pictures read as pictures
            const bool stripe = ((x + y) / 12) % 4 == 0;
            b.SetPixelColor(x, y, stripe ? 0xF0F0F0 : rgb);
        }
    std::vector<uint8_t> out;
    EncodeJpeg(b, 90, out);
    return out;
}

struct TDayGroup {
    int Year, Month, Day, Count;
    uint32_t Colour;  // 0x00BBGGRR
    int Folded = 0;
    int ThumbW = 160, ThumbH = 120;
};

// Day groups of April and May 2024 (one folded) and one of March 2023.
inline const std::vector<TDayGroup>& Days() {
    static const std::vector<TDayGroup> d = {
        {2023, 3, 11, 2, 0x3060C0},
        {2024, 4, 29, 1, 0x20A020},
        {2024, 5, 3, 2, 0x2040E0},
        {2024, 5, 10, 1, 0xC0C000, 1},
        {2024, 5, 14, 1, 0x00A0F0, 0, 60, 200},
        {2024, 5, 20, 3, 0xD03070},
        {2024, 5, 28, 1, 0x208040},
    };
    return d;
}

inline void FillDocument(TPicLS& doc) {
    doc.Table.Dirs.push_back(TDirMap{"/nonexistent/calendar/", 0});
    for (const TDayGroup& d : Days()) {
        TSortPict g;
        g.First = static_cast<int32_t>(doc.Table.Picts.size());
        g.Count = d.Count;
        g.Last = g.First + d.Count - 1;
        g.KeyValue2 = d.Folded;
        for (int i = 0; i < d.Count; ++i) {
            UPictInfo p = NewPictInfo();
            p->FileName = std::to_string(d.Month) + "-" + std::to_string(d.Day) + "_" + std::to_string(i) + ".jpg";
            p->ShotDate = PlDateToDos(TPlDate{d.Year, d.Month, d.Day, 10, i, 0});
            p->Thumb = Thumb(d.ThumbW, d.ThumbH, d.Colour);
            p->ThumbSize = static_cast<uint32_t>(p->Thumb.size());
            p->Exif.Kind = 2;
            doc.Table.Picts.push_back(std::move(p));
        }
        doc.Table.Dirs[0].Count += d.Count;
        doc.Groups.push_back(g);
    }
}

}  // namespace calfixture
