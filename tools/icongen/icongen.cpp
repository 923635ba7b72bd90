// icongen OUTDIR: writes the main window's pictures as OUTDIR/<name>.png.
#include <cstdio>
#include <string>

#include "WindowArt.h"
#include "imaging/core/PictureSave.h"

// Pictures are saved in the order they were drawn. The first failed save ends the run with status
// 1 and leaves the earlier files in OUTDIR; status 2 is kept for a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen OUTDIR\n");
        return 2;
    }
    for (const auto& picture : DrawWindowPictures()) {
        const std::string file = std::string(argv[1]) + "/" + picture.Name + ".png";
        if (!SaveBitmapPng(picture.Bitmap.get(), file, 0, false)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
