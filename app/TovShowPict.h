#pragma once
// TTovShowPict: one picture of the folder list in a window of its own, with the picture's line in
// a black bar; its arrows and the arrow keys step through the list.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/TovGForm.h"
#include "platform/vcl/Bitmap.h"

class IThumbList;
class TMacIcon;
class TMacRawDLL;
class TNeoImager;
class TNeoPBase;
struct TAlphaScan;
struct TPictInfo;

class TTovShowPict : public TTovGForm {
public:
    // raw: the program's RAW component for full pictures (MacRaw1) and the lock its users hold.
    TTovShowPict(TComponent* owner, IThumbList& folderList, TMacRawDLL* raw = nullptr, std::mutex* rawLock = nullptr);
    void ShowFile(const std::string& file);
    void Step(int delta);
    const std::string& FileName() const;

    TNeoPBase* NeoPBase1 = nullptr;
    TNeoImager* NeoImager1 = nullptr;
    TMacIcon* MtPicNext = nullptr;
    TMacIcon* MtPicPrev = nullptr;

    void MtPicNextClick(TObject* Sender);
    void NeoPBase1ImageLoader(TObject* Sender, const std::string& AFileName, TPictInfo*& APInfo, TAlphaScan& Alpha);

private:
    // The arrows sit in the black bar, at its two ends.
    void PlaceArrows();
    void FormShortCut(TObject* Sender, std::uint16_t Key, TShiftState Shift, bool& Handled);
    IThumbList& FFolderList;
    std::vector<std::unique_ptr<TBitmap>> FIcons;
};
