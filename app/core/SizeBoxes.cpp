/*
 * Checks a size typed into one of the theme page's boxes and keeps it in the project record, each
 * box with its own range and pair of fields. Text that fails the check leaves the record as it
 * was.
 */
#include "app/core/SizeBoxes.h"

#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"
#include "base/core/TextUtils.h"
#include "gallery/FlashOptions.h"

namespace {
// The labels are the Japanese ones in both languages.
bool ValidateSizeBox(ISizeBox& box, const char* label, const TOptionRange& range, uint16_t& first, uint16_t& second) {
    const std::string text = box.Text();
    int32_t a, b;
    // The numbers go into a and b first, so on failure first and second still hold the stored pair
    // that is put back into the box. The casts need a range that fits 16 bits.
    if (ParseSizeText(text, range.Min, range.Max, a, b)) {
        first = static_cast<uint16_t>(a);
        second = static_cast<uint16_t>(b);
        return true;
    }
    ShowMessageText(nullptr, -1, DFormat(GetMessageText(30), label, text, range.Min, range.Min, range.Max, range.Max));
    box.SetText(DFormat("%dx%d", first, second));
    box.SetFocus();
    return false;
}
}  // namespace

bool ValidatePhotoSize(ISizeBox& box, TIniProject& project) {
    return ValidateSizeBox(box, "画像サイズ", PhotoSizeRange, project.PhotoWd, project.PhotoHt);
}

bool ValidateThumbSize(ISizeBox& box, TIniProject& project) {
    return ValidateSizeBox(box, "サムネイルサイズ", ThumbSizeRange, project.ThumbWd, project.ThumbHt);
}

bool ValidateColRow(ISizeBox& box, TIniProject& project) {
    return ValidateSizeBox(box, "サムネイル配置", ColRowRange, project.ROWNUM, project.COLNUM);
}

void SelectSizeText(ISizeBox& box, int a, int b) {
    const std::string text = DFormat("%dx%d", a, b);
    box.SetText(text);
    const int i = box.IndexOfItem(text);
    if (i >= 0) box.SetItemIndex(i);
}
