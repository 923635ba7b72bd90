/*
 * Turns an embedded PNG into a window bitmap by way of a TDibBitmap; an absent name is settled
 * before loading is tried.
 */
#include "app/WindowPicture.h"

#include "base/core/Resources.h"
#include "imaging/core/PictureLoader.h"

std::unique_ptr<TBitmap> LoadWindowPicture(const char* name) {
    if (!ResourceExists(name)) return nullptr;
    std::unique_ptr<TDibBitmap> picture = LoadResourceBitmap(name, ".png");
    if (!picture) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(*picture);
    bitmap->SetPixelFormat(pf24bit);
    return bitmap;
}
