#include "imaging/core/GraphicKinds.h"

#include "imaging/core/DibBitmap.h"
#include "imaging/core/Picture.h"

void RegisterBuiltinGraphics(TPictureFormats& f) {
    f.Register(".bmp", "Bitmaps", [] { return std::make_unique<TDibBitmap>(); });
}
