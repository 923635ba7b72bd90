/*
 * Draws two small icons from letter maps written in the source and returns them with their names.
 * Each icon function holds its rows and its own colour table, and FromRows turns them into a
 * 24-bit bitmap with inverted colours. To change a shape, edit the letters; to change a colour,
 * edit the table with the colour as it should look on white.
 */
#include "FontTypeIcons.h"

#include <cstring>
#include <map>

namespace {

// Listed as R, G, B, while the bitmap bytes are written B, G, R.
struct TIconInk {
    uint8_t R, G, B;
};

// One picture from 16 rows of 16 letters; '.' is left black, every other letter is a colour of the
// table, stored inverted.
std::unique_ptr<TDibBitmap> FromRows(const char* const rows[16], const std::map<char, TIconInk>& inks) {
    auto b = std::make_unique<TDibBitmap>(16, 16, 24);
    for (int y = 0; y < 16; ++y) {
        uint8_t* line = b->ScanLine(y);
        // Clears all 48 bytes of the row, because the loop below skips the dots and writes nothing
        // for them.
        std::memset(line, 0, 16 * 3);
        for (int x = 0; x < 16; ++x) {
            const auto ink = inks.find(rows[y][x]);
            // Any letter missing from the table is treated like a dot, so a mistyped letter leaves
            // a black pixel and no error.
            if (ink == inks.end()) continue;
            // For the ink {26, 66, 148} the stored bytes are 107, 189, 229; XOR with a white 255
            // gives back 148, 66, 26.
            line[3 * x] = static_cast<uint8_t>(255 - ink->second.B);
            line[3 * x + 1] = static_cast<uint8_t>(255 - ink->second.G);
            line[3 * x + 2] = static_cast<uint8_t>(255 - ink->second.R);
        }
    }
    return b;
}

// Two letters T, a light one behind a dark one.
std::unique_ptr<TDibBitmap> TrueTypeIcon() {
    static const char* const rows[16] = {
        "................", "................", ".lllllll........", ".l..l..l........",
        "....l...........", "....l.ddddddddd.", "....l.d...d...d.", "...lll....d.....",
        "..........d.....", "..........d.....", "..........d.....", "..........d.....",
        "..........d.....", ".........ddd....", "................", "................",
    };
    return FromRows(rows, {{'l', {132, 150, 182}}, {'d', {26, 66, 148}}});
}

// A printer with a sheet going in and one coming out.
std::unique_ptr<TDibBitmap> DeviceTypeIcon() {
    static const char* const rows[16] = {
        "................", "................", "....ppppppp.....", "....p.....p.....",
        "....p.sss.p.....", "....p.....p.....", "..bbbbbbbbbbb...", ".bmmmmmmmmmmmb..",
        ".bmmmmmmmmmgmb..", ".bmmmmmmmmmmmb..", ".bbbbbbbbbbbbb..", ".bb.ppppppp.bb..",
        "....p.....p.....", "....ppppppp.....", "................", "................",
    };
    return FromRows(rows,
                    {{'p', {120, 124, 132}},
                     {'s', {160, 164, 172}},
                     {'b', {52, 64, 88}},
                     {'m', {150, 160, 180}},
                     {'g', {40, 170, 60}}});
}

}  // namespace

std::vector<TSkinPicture> DrawFontTypeIcons() {
    std::vector<TSkinPicture> out;
    out.push_back({"TrueTypeIcon", TrueTypeIcon()});
    out.push_back({"DeviceTypeIcon", DeviceTypeIcon()});
    return out;
}
