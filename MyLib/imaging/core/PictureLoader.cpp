#include "imaging/core/PictureLoader.h"

#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Picture.h"
#include "imaging/core/Resources.h"

std::unique_ptr<TDibBitmap> LoadResourceBitmap(const std::string& name, const std::string& ext) {
    TResourceData d = TResourceTable::Program().Get(name);
    TPicture p;
    p.LoadFromMemory(ext, d.Data, d.Size);
    return PictureToBitmap24(&p);
}
