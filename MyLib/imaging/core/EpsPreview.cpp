#include "imaging/core/ByteReader.h"
#include "imaging/core/PictureReaders.h"
#include "imaging/core/TiffImage.h"

// A DOS EPS binary header points at PostScript, an optional WMF preview and an optional TIFF
// preview; only the TIFF preview can be shown here (no PostScript or metafile renderer).
std::unique_ptr<TDibBitmap> DecodeEpsPreview(const uint8_t* data, size_t size) {
    TByteReader r(data, size, "EPS");
    if (r.U32LE() != 0xC6D3D0C5u) throw EImageError("EPS error: no preview");
    r.Skip(16);
    uint32_t tiffAt = r.U32LE(), tiffLen = r.U32LE();
    if (!tiffLen) throw EImageError("EPS error: no TIFF preview");
    if (tiffAt > size || tiffLen > size - tiffAt) r.Fail();
    auto b = DecodeTiff(data + tiffAt, tiffLen);
    if (b->BitCount() != 24) b->SetBitCount(24);
    return b;
}
