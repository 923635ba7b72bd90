#include "gallery/MoviePictures.h"

#include <zlib.h>

#include <vector>

#include "base/core/Resources.h"
#include "pictinfo/core/PictInfo.h"
#include "swf/FlashImage.h"
#include "swf/FlashMovie.h"
#include "swf/SWFStream.h"

namespace {

TFlashImage* NewImage(TFlashMovie& movie) {
    TFlashImage* img = movie.AddCharacter(std::make_unique<TFlashImage>(&movie));
    movie.ImageList().Add(img);
    return img;
}

}  // namespace

TFlashImage* AddArgbImage(TFlashMovie& movie, const TArgbPicture& pic, int& width, int& height) {
    width = pic.Width;
    height = pic.Height;
    if (pic.Width <= 0 || pic.Height <= 0) return nullptr;
    uLongf len = compressBound(static_cast<uLong>(pic.Argb.size()));
    std::vector<uint8_t> z(len);
    if (compress2(z.data(), &len, pic.Argb.data(), static_cast<uLong>(pic.Argb.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return nullptr;
    z.resize(len);
    TMemoryStream stream(std::move(z));
    TFlashImage* img = NewImage(movie);
    img->LoadDataFromStream(stream, false, width, height, 5, 0, true);
    return img;
}

TFlashImage* AddPictureFile(TFlashMovie& movie, const std::string& fileName, int& width, int& height) {
    const std::string ext = LowerAscii(ExtractFileExt(fileName));
    if (ext == ".jpg" || ext == ".jpeg") {
        auto img = std::make_unique<TFlashImage>(&movie);
        try {
            img->LoadFromFile(fileName);
        } catch (...) {
            return nullptr;
        }
        width = img->GetWidth();
        height = img->GetHeight();
        if (width <= 0 || height <= 0) return nullptr;
        TFlashImage* p = movie.AddCharacter(std::move(img));
        movie.ImageList().Add(p);
        return p;
    }
    if (ext == ".gif") return AddGifFileImage(movie, fileName, width, height);
    if (ext == ".png") return AddPngFileImage(movie, fileName, width, height);
    return AddOtherPictureImage(movie, fileName, width, height);
}

TFlashImage* AddPngResourceImage(TFlashMovie& movie, const std::string& name, int& width, int& height) {
    auto data = LoadResourceStream(name);
    TArgbPicture pic;
    if (!data || data->empty() || !DecodePngArgb(data->data(), data->size(), pic)) return nullptr;
    return AddArgbImage(movie, pic, width, height);
}

TFlashImage* AddPngFileImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height) {
    TArgbPicture pic;
    return LoadPngFileArgb(fileName, pic) ? AddArgbImage(movie, pic, width, height) : nullptr;
}

TFlashImage* AddGifFileImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height) {
    TArgbPicture pic;
    return LoadGifFileArgb(fileName, pic) ? AddArgbImage(movie, pic, width, height) : nullptr;
}

TFlashImage* AddOtherPictureImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height) {
    TArgbPicture pic;
    return LoadPictureFileArgb(fileName, pic) ? AddArgbImage(movie, pic, width, height) : nullptr;
}
