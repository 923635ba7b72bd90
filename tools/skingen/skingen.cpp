// skingen OUTDIR TABLEFILE: writes the skin pictures as OUTDIR/<name>.png (.gif) and the frame-shadow
// table as C++ initialisers into TABLEFILE.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FontTypeIcons.h"
#include "FrameShadowModel.h"
#include "SkinArt.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/PictureSave.h"

namespace {

bool SaveGif(const TDibBitmap& bitmap8, const std::string& file) {
    std::vector<uint8_t> bytes;
    EncodeGif(bitmap8, -1, bytes);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out.good();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skingen OUTDIR TABLEFILE\n");
        return 2;
    }
    const std::string dir = argv[1];
    auto pictures = DrawSkinPictures();
    for (auto& icon : DrawFontTypeIcons()) pictures.push_back(std::move(icon));
    for (const auto& picture : pictures) {
        const std::string file = dir + "/" + picture.Name + picture.Ext;
        if (!(picture.Ext == ".gif" ? SaveGif(*picture.Bitmap, file)
                                    : SaveBitmapPng(picture.Bitmap.get(), file, 0, false))) {
            std::fprintf(stderr, "skingen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::ofstream table(argv[2]);
    table << "// Written by tools/skingen; do not edit.\n";
    const char* names[4] = {"top-left", "top-right", "bottom-left", "bottom-right"};
    const auto tables = MakeFrameShadowTables();
    for (int k = 0; k < 4; ++k) {
        table << "{  // " << names[k] << "\n";
        for (const auto& row : tables[k]) {
            table << "    {";
            for (size_t i = 0; i < row.size(); ++i) table << (i ? ", " : "") << int(row[i]);
            table << "},\n";
        }
        table << "},\n";
    }
    return table.good() ? 0 : 1;
}
