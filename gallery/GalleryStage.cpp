// The stage objects of the gallery movie, placed by one depth counter in the order of the build.
#include "gallery/GalleryStage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/core/Numbers.h"
#include "gallery/FlashFrame.h"
#include "imaging/core/Colors.h"
#include "swf/BitsEngine.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashButton.h"
#include "swf/FlashImage.h"
#include "swf/FlashShape.h"
#include "swf/FlashText.h"

namespace {

bool HasNumBand(TSWFNumHeader f) { return InSet(f, CSN_THUMBHEAD) || InSet(f, CSN_THUMBNUM); }

}  // namespace

TGalleryStage::TGalleryStage(TFlashFrame& frame, TFlashMovie& movie) : F(frame), M(movie) {
    // The page bar and the loading texts are never bold; set before the font is first measured.
    if (F.TextFont) F.TextFont->Bold = false;
}

TFlashPlaceObject* TGalleryStage::Place(TFlashVisualObject* obj) { return M.PlaceObject(obj, FDepth++); }

void TGalleryStage::AddDebugRect(const TLayoutRect& r, uint32_t rgba) {
    Place(Rect(r.Left, r.Top, r.Right, r.Bottom, rgba))->SetTranslate(0, 0);
}

void TGalleryStage::AddPreloader() {
    const int W = F.Layout.Width, H = F.Layout.Height;
    const uint32_t text = ColorToSWFRGBA(F.FlashHeader.ColorText, 255),
                   bar = ColorToSWFRGBA(F.FlashHeader.ColorText, 128);
    if (F.TextFont) F.TextFont->SetSize(10);
    TFlashPlaceObject* p = Place(MakeLoadingBar(140, "Loading", F.TextFont, text, bar, 5));
    p->SetTranslate((W - 140) / 2, (H - 5) / 2);
    p->SetName("InitProg");
}

void TGalleryStage::AddThumbnailBand() {
    const TFlashHeader& h = F.FlashHeader;
    const TGalleryLayout& L = F.Layout;
    const int X0 = F.FrThumb.Left + L.PadX, Y0 = F.FrThumb.Top + L.PadY;
    const uint32_t bandColor = h.UseStageColorInThumb ? h.ColorStage : h.ColorThumb;
    TFlashSprite* band = M.AddSprite();
    TFlashPlaceObject* bp =
        band->PlaceObject(SpriteWith(Rect(0, 0, L.BandW, L.BandH, ColorToSWFRGBA(bandColor, 0)), 0, 0), 3);
    bp->SetPosition(-h.ThumbWd / 2, -h.ThumbHt / 2);
    bp->SetName("thumbband");

    TFlashPlaceObject* mask =
        Place(Rect(-L.PadX, -L.PadY, L.BandW, L.BandH + L.PadY - (3 * L.PadY) / 10, MakeSWFRGBA(32, 0, 0, 255)));
    mask->SetPosition(X0, Y0 - L.PadY);
    mask->SetClipDepth(FDepth);
    mask->SetName("thumbmask");
    TFlashPlaceObject* mac = Place(band);
    mac->SetTranslate(X0 + h.ThumbWd / 2 + L.PadX / 2, Y0 + h.ThumbHt / 2);
    mac->SetName("macthumb");

    if (HasNumBand(F.NumMenuFlags)) {
        int barHt = 0;
        TFlashPlaceObject* top = Place(MakeThumbMenuBar(L.BandW - L.PadX, barHt));
        const int dy = h.ThumbScaleOn ? 25 : h.ThumbHt <= 90 ? 21 : 23;
        top->SetPosition(X0, F.FrThumb.Top - dy);
        top->SetName("mnTop");
        const bool slim = InSet(F.NumMenuFlags, CSN_THUMBHEAD) && InSet(F.NumMenuFlags, CSN_SLIMBOT);
        TNumberMenu menu = MakeNumberMenu(h.ImgNum, slim, L.BandW - L.PadX);
        TFlashPlaceObject* base = Place(menu.Sprite);
        base->SetPosition(X0, F.FrThumb.Bottom);
        base->SetName("mnBase");
        F.FlashHeader.MenuWd = menu.ItemWd;
        F.FlashHeader.MenuMaskedWd = menu.VisibleWd;
    }
    if (F.MaskMainArea)
        AddDebugRect({F.FrThumb.Left, F.FrThumb.Top, F.FrThumb.Right, F.FrThumb.Bottom}, MakeSWFRGBA(0, 0, 255, 80));

    TFlashSprite* cell =
        MakePictureCell(h.ThumbWd, h.ThumbHt, ColorToSWFRGBA(h.ColorFrame, 255), true, h.FramedThumb, false);
    // The loading bar 20 pixels in from the left, 50 down; a smaller cell holds it 4 pixels in.
    const bool wide = h.ThumbWd >= 100, tall = h.ThumbHt >= 55;
    const int loaderWd = wide ? 80 : std::max(h.ThumbWd - 8, 2);
    TFlashPlaceObject* loader = cell->PlaceObject(MakeProgressBar(loaderWd, MakeSWFRGBA(128, 128, 128, 160), 5), 4);
    loader->SetTranslate((wide ? 20 : 4) - h.ThumbWd / 2, (tall ? 50 : std::max(h.ThumbHt - 9, 0)) - h.ThumbHt / 2);
    loader->SetName("loader");
    if (F.TextFont) F.TextFont->SetSize(10);
    // Above the picture and its blend layer, 40 pixels in and 36 down; a smaller cell centres it
    // over the bar, and one narrower than the text shows the bar alone.
    int lw = 0, lh = 0;
    if (F.TextFont) MeasureFlashText("Loading...", F.TextFont, lw, lh);
    const bool atPlace = 40 + lw <= h.ThumbWd && 36 + lh <= h.ThumbHt;
    const int barY = tall ? 50 : std::max(h.ThumbHt - 9, 0);
    if (atPlace || (lw + 4 <= h.ThumbWd && barY >= lh + 1)) {
        TFlashPlaceObject* text =
            cell->PlaceObject(MakeLoadingText("Loading", ColorToSWFRGBA(h.ColorText, 255), F.TextFont), 6);
        if (atPlace) text->SetTranslate(40 - h.ThumbWd / 2, 36 - h.ThumbHt / 2);
        else text->SetTranslate((h.ThumbWd - lw) / 2 - h.ThumbWd / 2, barY - lh - 1 - h.ThumbHt / 2);
        text->SetName("nowloading");
    }
    M.ExportAssets("thumb", cell->GetCharacterId());
}

TFlashSprite* TGalleryStage::MakePictureCell(int w, int h, uint32_t frameRgba, bool blend, bool framed, bool mask) {
    TFlashSprite* s = M.AddSprite();
    const int d = -(w / 2), e = -(h / 2);
    if (framed) {
        TFlashPlaceObject* p = s->PlaceObject(SpriteWith(Rect(0, 0, w, h, frameRgba), d, e), 1);
        p->SetName("frame");
        SetDropShadow(p);
    }
    if (mask) {
        TFlashPlaceObject* p = s->PlaceObject(Rect(0, 0, w, h, MakeSWFRGBA(0, 0, 0, 255)), 2);
        p->SetPosition(d, e);
        p->SetName("mask");
        p->SetClipDepth(3);
    }
    TFlashPlaceObject* img = s->PlaceObject(M.AddSprite(), 3);
    img->SetPosition(d, e);
    img->SetName("img");
    if (!framed) SetDropShadow(img);
    if (blend)
        s->PlaceObject(SpriteWith(Rect(0, 0, w, h, MakeSWFRGBA(60, 60, 60, 255)), d, e), 5)->SetName("BlendLayer");
    return s;
}

void TGalleryStage::AddPhotoBase() {
    const TFlashHeader& h = F.FlashHeader;
    TFlashSprite* cell = MakePictureCell(h.PhotoWd, h.PhotoHt, ColorToSWFRGBA(h.ColorFrame, 255), false, true, true);
    TFlashPlaceObject* p = Place(cell);
    p->SetTranslate(F.FrImg.Left + h.PhotoWd / 2 + 7, F.FrImg.Top + h.PhotoHt / 2 + 7);
    p->SetName("PBASE");
    SetDropShadow(p);
    if (F.MaskMainArea)
        AddDebugRect({F.FrImg.Left, F.FrImg.Top, F.FrImg.Right, F.FrImg.Bottom}, MakeSWFRGBA(0, 128, 0, 80));
}

void TGalleryStage::BigButtonsX(int& prevX, int& nextX) const {
    // At the photo's sides (the movie's edges when the photo reaches them), never over a
    // thumbnail column beside the photo.
    const TGalleryLayout& L = F.Layout;
    prevX = F.FrImg.Left - L.OX;
    nextX = F.FrImg.Right + L.OX - 22;
    if (F.SWFStyle == TSWFStyle::CSTHUMB_LEFT) prevX = std::max(prevX, F.FrThumb.Right);
    if (F.SWFStyle == TSWFStyle::CSTHUMB_RIGHT) nextX = std::min(nextX, F.FrThumb.Left - 22);
}

void TGalleryStage::AddBigButtons() {
    const int y = (F.FrImg.Top + F.FrImg.Bottom) / 2;
    int prevX = 0, nextX = 0;
    BigButtonsX(prevX, nextX);
    TFlashPlaceObject* prev = Place(MakeBigButton(1));
    prev->SetTranslate(prevX, y);
    prev->SetName("BIGPREV");
    SetDropShadow(prev);
    TFlashPlaceObject* next = Place(MakeBigButton(2));
    next->SetTranslate(nextX, y);
    next->SetName("BIGNEXT");
    SetDropShadow(next);
    if (F.SWFStyle == TSWFStyle::CSTHUMB_BACK) AddBigExit();
}

void TGalleryStage::AddBigExit() {
    TFlashPlaceObject* p = Place(MakeBigButton(3));
    p->SetTranslate(F.Layout.Width - 22, 20);
    p->SetName("BIGEXIT");
    SetDropShadow(p);
    F.BigExitOn = true;
}

void TGalleryStage::AddControllerBar() {
    const TFlashHeader& h = F.FlashHeader;
    const bool music = !F.MusicLS.empty(), back = F.SWFStyle == TSWFStyle::CSTHUMB_BACK;
    // A photo narrower than the bar keeps the bar's main buttons, drawn smaller where they need it.
    const int room = F.FrImg.Right - F.FrImg.Left;
    const uint16_t set = FitCtrlBarSet(h.VCTRLSet, music, back, room);
    const int width = CtrlBarWidth(set, music, back);
    const double scale = width > room ? static_cast<double>(room) / width : 1.0;
    const int drawnWd = static_cast<int>(width * scale), drawnHt = static_cast<int>(std::ceil(22 * scale));
    TFlashSprite* bar = BuildCtrlBar(width, set, 22);
    F.PopIdWd = room - drawnWd;
    if (F.PopIdWd > 40) {
        TNumberMenu menu = MakeNumberMenu(h.ImgNum, false, F.PopIdWd);
        TFlashPlaceObject* pop = bar->PlaceObject(menu.Sprite, 100);
        pop->SetTranslate(width, 22 - menu.ItemHt);
        pop->SetName("POPID");
        F.PopMenuWd = menu.ItemWd;
        F.PopMenuMaskedWd = menu.VisibleWd;
    }
    TFlashPlaceObject* p = Place(bar);
    const bool onImage = h.VCTRLPosType == TVCTRLPOSTYPE::CVCTR_BOTIMG;
    p->SetTranslate(F.FrImg.Left, onImage ? F.FrImg.Bottom - drawnHt : F.FrImg.Bottom);
    if (scale < 1.0) p->SetScale(scale, scale);
    p->SetName("VCTRL");
    SetDropShadow(p);
}

void TGalleryStage::AddTitle() {
    TFlashSprite* s = M.AddSprite();
    if (F.TitleFont) {
        const std::string text = F.TitleText();
        F.TitleFont->AddWideChars(text);
        TFlashText* t = M.AddTextWAt(text, ColorToSWFRGBA(F.FontHeader.Color, 255), F.TitleFont, 0, 0, 0);
        s->PlaceObject(t, 1);
    }
    TFlashPlaceObject* p = Place(s);
    p->SetTranslate(F.Layout.TitleX, F.Layout.TitleY - 3);
    p->SetName("SWFTITLE");
    SetDropShadow(p);
}

void TGalleryStage::AddImageProgress() {
    // 100 pixels wide at the photo area's right, or the photo area's width less its margins.
    const int room = F.FrImg.Right - F.FrImg.Left - 10, w = std::clamp(room, 2, 100);
    TFlashPlaceObject* p = Place(MakeProgressBar(w, MakeSWFRGBA(171, 187, 213, 160), 5));
    p->SetTranslate(F.FrImg.Right - w - 5, F.FrImg.Bottom + 1);
    p->SetName("PROGIMG");
}

void TGalleryStage::AddCredit() {
    if (!F.MemoFont) return;
    const int light = CompareColorChannels(RGBColor(240, 240, 240), F.FlashHeader.ColorStage);
    const uint32_t color = light == 0 || light == -1 ? MakeSWFRGBA(255, 255, 255, 255) : MakeSWFRGBA(0, 0, 0, 255);
    const int room = F.Layout.Width - 10 - F.Layout.OX;
    const std::vector<std::string> lines = F.CreditLines.empty() ? std::vector{F.Credit} : F.CreditLines;
    TFlashPlaceObject* p = nullptr;
    int h = 0;
    double scale = 1.0;
    if (lines.size() == 1) {
        int w = 0;
        TFlashButton* b = MakeTextButton(lines[0], 12, color, F.MemoFont, w, h);
        if (!F.CreditURL.empty()) b->ReleaseActions().GetUrl(F.CreditURL, "_blank");
        p = Place(b);
        // A movie narrower than the credit draws it smaller, inside the right margin.
        if (w > room && room > 0) scale = std::max(static_cast<double>(room) / w, 0.75);
    } else {
        // A line of its own for each piece, one under the other, all of them the link.
        TFlashSprite* s = M.AddSprite();
        int y = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            int w = 0, lh = 0;
            TFlashButton* b = MakeTextButton(lines[i], 12, color, F.MemoFont, w, lh);
            if (!F.CreditURL.empty()) b->ReleaseActions().GetUrl(F.CreditURL, "_blank");
            s->PlaceObject(b, static_cast<uint16_t>(i + 1))->SetTranslate(0, y);
            y += lh;
        }
        h = y;
        p = Place(s);
        scale = F.CreditScale;
    }
    if (scale < 1.0) {
        p->SetScale(scale, scale);
        h = static_cast<int>(std::ceil(h * scale));
    }
    p->SetTranslate(10, F.Layout.Height - h - 3);
    p->SetName("CREDIT");
    SetDropShadow(p);
}

void TGalleryStage::MakeCommonMask() {
    TFlashPlaceObject* p = Place(SpriteWith(Rect(0, 0, 100, 100, MakeSWFRGBA(10, 200, 10, 128)), 0, 0));
    p->SetTranslate(0, 0);
    p->SetName("COMMASK");
}

TFlashSprite* TGalleryStage::MakeShapeMask(int n) {
    TFlashShape* s = nullptr;
    switch (n) {
    case 0:
        s = M.AddRectangle(-50, -50, 50, 50);
        break;
    case 1:
        s = M.AddRoundRect(-50, -50, 50, 50, 15);
        break;
    case 2:
        s = M.AddCircle(0, 0, 50);
        break;
    case 3:
        s = M.AddDiamond(-50, -50, 50, 50);
        break;
    default:
        s = M.AddStar(0, 0, 50, 20, 5, false);
        break;
    }
    s->SetSolidColor(MakeSWFRGBA(255, 0, 0, 128));
    return SpriteWith(s, 0, 0);
}

void TGalleryStage::MakeShapeMasks() {
    for (int n = 0; n < 5; ++n) M.ExportAssets("MYMASK" + std::to_string(n), MakeShapeMask(n)->GetCharacterId());
}

TFlashSprite* TGalleryStage::MakeMemoBox(int& bw, int& bh, int& x, int& y) {
    int tw = 0, th = 0;
    int32_t lineTw = 0;
    if (F.MemoFont) {
        F.MemoFont->SetSize(F.FontMemo.Size);
        MeasureFlashText("F10.5  1/4000sec  4000.0mm", F.MemoFont, tw, th);
        lineTw = MemoLineTwips();
        th = (lineTw + 19) / 20;
    }
    AddCaptionChars();
    // Six lines, or as many whole lines as two fifths of a smaller photo hold (the wheel scrolls
    // the rest): the box never hides most of the photo; no wider than the photo.
    const int photoW = F.FlashHeader.PhotoWd, photoH = F.FlashHeader.PhotoHt;
    int lines = th > 0 ? std::clamp((photoH * 2 / 5 - 8) / th, 1, 6) : 6;
    bw = std::max(std::min(tw + 6, photoW - 8), 20);
    bh = th * lines + 8;
    // Inside the photo, its bottom 20 pixels above the photo area's bottom, 4 pixels from its right
    // edge where it is wide enough.
    const int left = F.FrImg.Left + 7, top = F.FrImg.Top + 7;
    const int low = std::min(F.FrImg.Bottom - 20, top + photoH);
    y = std::max(top, low - bh);
    // Clear of the big buttons at the photo's sides: on a photo too low for the box below them, the
    // part above or below them when it holds two lines, else the room between them.
    x = std::max(left, std::min(F.FrImg.Right - bw - 4, left + photoW - bw - 4));
    if (th > 0 && InSet(F.FlashHeader.ImgCTRLSet, SIM_BIGCTRL)) {
        const int bandTop = (F.FrImg.Top + F.FrImg.Bottom) / 2, bandBottom = bandTop + 22;
        int prevX = 0, nextX = 0;
        BigButtonsX(prevX, nextX);
        if (y < bandBottom + 1 && y + bh > bandTop - 1) {
            const int below = low - bandBottom - 1, above = bandTop - 1 - top;
            const int fit = (std::max(below, above) - 8) / th;
            if (fit >= std::min(2, lines)) {
                lines = std::min(fit, lines);
                bh = th * lines + 8;
                y = below > above ? low - bh : std::max(top, bandTop - 1 - bh);
            } else if (x < prevX + 23 || x + bw > nextX - 1) {
                bw = std::max(std::min(bw, nextX - 1 - (prevX + 23)), 20);
                x = std::max(prevX + 23, std::min(x, nextX - 1 - bw));
            }
        }
    }
    // Left of the big exit button at the movie's top right corner.
    const int exitX = F.Layout.Width - 22, exitY = 20;
    if (F.SWFStyle == TSWFStyle::CSTHUMB_BACK && y < exitY + 23 && y + bh > exitY - 1 && x + bw > exitX - 1)
        bw = std::max(exitX - 1 - x, 20);
    tw = bw - 6;
    TFlashSprite* s = M.AddSprite();
    TFlashShape* box = M.AddRoundRect(0, 0, bw, bh, 4);
    box->SetLinearGradient(MakeSWFRGBA(40, 40, 40, 255), MakeSWFRGBA(40, 40, 240, 64), 90);
    box->SetLineStyle(2, ColorToSWFRGBA(F.FlashHeader.ColorFrame, 160));
    s->PlaceObject(box, 1);
    TFlashShape* drag = M.AddRoundRect(0, 0, bw, bh, 4);
    drag->SetSolidColor(MakeSWFRGBA(0, 50, 0, 1));
    s->PlaceObject(SpriteWith(drag, 0, 0), 2)->SetName("DRAGGER");
    // The lines' text 3 pixels inside the box; the framework breaks the caption into lines.
    TFlashText* text = MakeLineText(tw, th * lines, 0, false);
    // The lines' height after the top gutter: no part of a further line shows under the last
    // (the last line's descent ends it).
    if (lineTw > 0) text->Bounds.SetRect(0, (tw + 2 * TextFieldGutter) * 20, 0, lineTw * lines + TextFieldGutter * 20);
    TFlashPlaceObject* line = s->PlaceObject(text, 3);
    line->SetTranslate(3 - TextFieldGutter, (bh - th * lines) / 2 - TextFieldGutter);
    line->SetName("MyLine");
    TFlashPlaceObject* exit = PlaceCtrl(s, MakeCtrlButton(15, 6, 15), 4, bw - 13, 1, 0.8, 0, "EXIT");
    exit->ColorTransform().SetAlphaAddTerm(-51);
    return s;
}

void TGalleryStage::AddMemoBox() {
    int bw = 0, bh = 0, x = 0, y = 0;
    TFlashPlaceObject* p = Place(MakeMemoBox(bw, bh, x, y));
    p->SetPosition(x, y);
    p->SetName("MemoImg");
    SetDropShadow(p);
}

TFlashSprite* TGalleryStage::MakeHintBox() {
    // The box takes the widest hint of either language: the movie may switch at run time.
    int tw = 0, th = 0;
    if (F.MemoFont) {
        F.MemoFont->SetSize(F.FontMemo.Size);
        for (const std::string& hint : MovieHintTexts()) {
            int w = 0, h = 0;
            MeasureFlashText(hint, F.MemoFont, w, h);
            tw = std::max(tw, w);
            th = std::max(th, h);
            AddDrawnChars(F.MemoFont, hint);
        }
    }
    TFlashSprite* s = M.AddSprite();
    TFlashShape* box = M.AddRoundRect(0, 0, tw + 6, th + 6, 4);
    // Dark enough behind the white hint over a light stage or a bright photo.
    box->SetLinearGradient(MakeSWFRGBA(50, 50, 50, 208), MakeSWFRGBA(140, 105, 0, 224), 90);
    // A sprite of its own, so the script can widen it to a text the player draws wider.
    s->PlaceObject(SpriteWith(box, 0, 0), 1)->SetName("HintBack");
    TFlashPlaceObject* line = s->PlaceObject(MakeLineText(tw, th, 2, false), 2);
    line->SetTranslate(3 - TextFieldGutter, 3 - TextFieldGutter);
    line->SetName("MyLine");
    return s;
}

void TGalleryStage::AddHintBox() {
    TFlashPlaceObject* p = Place(MakeHintBox());
    p->SetPosition(0, 0);
    p->SetName("HintBox");
    SetDropShadow(p);
}

TFlashSprite* TGalleryStage::AddPictureSprite(TFlashImage* image, bool centred) {
    const int w = image->GetWidth(), h = image->GetHeight();
    TFlashShape* pic = M.AddRectangle(0, 0, w, h);
    pic->SetImageFill(image, 1);
    return SpriteWith(pic, centred ? -(w / 2) : 0, centred ? -(h / 2) : 0);
}
