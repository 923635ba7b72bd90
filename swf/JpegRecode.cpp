/*
 * Wraps the JPEG codec and exposes a decoded bitmap as a plain view. RecodeJPEG always decodes to
 * learn the size, but leaves out untouched unless reencode is set.
 */
#include "swf/JpegRecode.h"

#include "imaging/core/DibBitmap.h"
#include "imaging/core/JpegImage.h"

void RecodeJPEG(const std::vector<uint8_t>& file, bool reencode, int& width, int& height, std::vector<uint8_t>& out) {
    std::unique_ptr<TDibBitmap> bmp = DecodeJpeg(file.data(), file.size());
    width = bmp->Width();
    height = bmp->Height();
    if (reencode) EncodeJpeg(*bmp, 90, out);
}

TBitmapView ViewOfBitmap(const TDibBitmap& b) {
    TBitmapView v;
    v.Width = b.Width();
    v.Height = b.Height();
    v.BitCount = b.BitCount();
    v.Stride = b.Stride();
    // The pixels are borrowed, not copied, whereas the palette below is copied.
    v.Bits = b.Bits();
    for (const auto& q : b.Palette()) v.Palette.insert(v.Palette.end(), {q.Blue, q.Green, q.Red, q.Reserved});
    v.GreenMask = b.GreenMask();
    return v;
}
