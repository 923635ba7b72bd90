// Drawn texts of the gallery movie: measuring, anchored static texts, the animated loading text,
// the loading bar, the number-menu items, the memo and hint lines and the characters they draw.
#include <algorithm>

#include "base/core/Numbers.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "gallery/MovieScript.h"
#include "swf/BitsEngine.h"
#include "swf/FlashText.h"

void TGalleryStage::MeasureFlashText(const std::string& text, TFlashFont* font, int& w, int& h) {
    w = h = 0;
    if (!font || text.empty()) return;
    int32_t tw = 0, th = 0;
    font->GetTextExtent(text, tw, th);  // twips
    w = static_cast<int>(Round(tw / 20.0));
    h = static_cast<int>(Round(th / 20.0));
}

TFlashText* TGalleryStage::StaticTextAt(const std::string& text, uint32_t rgba, TFlashFont* font, int x, int y) {
    // The plain-text path sizes the bounds at the text's own height, whatever the font's size later.
    TFlashText* t = M.AddText(text, rgba, font, TRect{x, y, x, y});
    t->AnchorX = x * t->UnitFactor();
    t->AnchorY = y * t->UnitFactor();
    t->AutoSize = true;
    t->PointAnchored = true;
    t->SetAlign(0);
    return t;
}

TFlashSprite* TGalleryStage::MakeLoadingText(const std::string& text, uint32_t rgba, TFlashFont* font) {
    const std::string base = text.empty() ? "Now Loading" : text;
    TFlashSprite* s = M.AddSprite();
    for (int k = 1; k <= 4; ++k) {
        if (font) {
            TFlashPlaceObject* p = s->PlaceObject(StaticTextAt(base + std::string(k - 1, '.'), rgba, font, 0, 0), 1);
            if (k > 1) p->SetMove(true);
        }
        s->ShowFrame(10);
    }
    return s;
}

TFlashSprite* TGalleryStage::MakeLoadingBar(int W, const std::string& text, TFlashFont* font, uint32_t textRgba,
                                            uint32_t barRgba, int H) {
    TFlashSprite* s = MakeProgressBar(W, barRgba, H);
    int tw = 0, th = 0;
    MeasureFlashText(text.empty() ? "Now Loading" : text, font, tw, th);
    TFlashPlaceObject* p = s->PlaceObject(MakeLoadingText(text, textRgba, font), 5);
    p->SetTranslate(4, -(th + 1));
    p->SetName("loading");
    return s;
}

TFlashSprite* TGalleryStage::MakeNumberItem(int k, TFlashShape* area, TFlashShape* underline) {
    TFlashSprite* item = M.AddSprite();
    item->PlaceObject(area, 1);
    if (F.MovieFont)
        item->PlaceObject(
            StaticTextAt(std::to_string(k), ColorToSWFRGBA(F.FlashHeader.ColorNumText, 255), F.MovieFont, 0, 0), 2);
    item->FrameActions().Stop();
    item->ShowFrame();
    item->PlaceObject(underline, 3);
    item->FrameActions().Stop();
    item->ShowFrame();
    return item;
}

const std::vector<std::string>& MovieHintTexts() {
    static const std::vector<std::string> hints = {
        "Volume",         "Next image", "Previous image", "Thumbnail",   "No link",      "Link",
        "Original image", "Stop",       "Slideshow",      "Description", "Effect",       "Previous page",
        "Next page",      "Scroll",     "音量",           "次の画像",    "前の画像",     "一覧に戻る",
        "サムネイル",     "リンク無",   "リンク",         "原画表示",    "スライド停止", "スライドショー",
        "画像情報",       "効果切替",   "前ページへ",     "次ページへ",  "スクロール"};
    return hints;
}

void AddDrawnChars(TFlashFont* font, const std::string& text) {
    if (!font) return;
    font->Wide = true;
    for (char32_t c : Utf8ToCodePoints(text))
        if (c >= 0x20 && c != 0x7F) font->AddChar(c);
}

int32_t TGalleryStage::MemoLineTwips() {
    if (!F.MemoFont) return 0;
    // The player steps a field's lines by the embedded font's ascent and descent.
    F.MemoFont->ReadFontMetrics();
    return F.MemoFont->ScaleToSize(F.MemoFont->Ascent + F.MemoFont->Descent);
}

void TGalleryStage::AddCaptionChars() {
    // "(" + number + "/" + count + ") " + name, line breaks, then the comment or the EXIF line.
    AddDrawnChars(F.MemoFont, "0123456789()/ ");
    for (const auto* list : {&F.OrgNameLS, &F.CmtLS, &F.PhotoExifLS})
        for (const std::string& text : *list) AddDrawnChars(F.MemoFont, DisplayTextFromInfo(text));
}

TFlashText* TGalleryStage::MakeLineText(int textW, int textH, uint8_t align, bool wrap) {
    const int g = TextFieldGutter;
    TFlashText* t = M.AddDynamicText("", "", MakeSWFRGBA(255, 255, 255, 255), F.MemoFont,
                                     TRect{0, 0, textW + 2 * g, textH + 2 * g});
    t->Multiline = true;
    t->WordWrap = wrap;
    t->ReadOnly = true;
    t->NoSelect = true;
    // Drawn with the movie's own outlines: a player's device font may lack the characters.
    t->SetUseOutlines(true);
    if (align) t->SetAlign(align);
    return t;
}
