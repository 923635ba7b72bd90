// Controls of the gallery movie: the controller bar, sliders, progress bars, number menus and
// the page bar, with the drop shadow and the placing of controls.
#include <numbers>

#include "base/core/Numbers.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "swf/BitsEngine.h"
#include "swf/DisplayListTags.h"
#include "swf/FlashButton.h"
#include "swf/FlashShape.h"
#include "swf/FlashText.h"

namespace {

const uint32_t White = MakeSWFRGBA(255, 255, 255, 255);
const uint32_t Black = MakeSWFRGBA(0, 0, 0, 255);

}  // namespace

// Must add up the same steps as BuildCtrlBar: 67 with music or 2 without, 20 for a small button,
// 30 for play and pause together, and 1 at the end. A set of 511 with music in the back style
// gives 67 + 120 + 20 + 30 + 1 = 238. The music bit counts only when there is music, the return
// bit only in the back style.
int CtrlBarWidth(uint16_t set, bool hasMusic, bool backStyle) {
    int w = InSet(set, SVBT_MUSIC) && hasMusic ? 67 : 2;
    for (int bit : {SVBT_PREV, SVBT_NEXT, SVBT_INFO, SVBT_OPEN, SVBT_LINK, SVBT_POPID})
        if (InSet(set, bit)) w += 20;
    if (InSet(set, SVBT_RETURN) && backStyle) w += 20;
    if (InSet(set, SVBT_PLAY)) w += 30;
    return w + 1;
}

// Gives up controls one at a time, in the order of the list, until the bar at its smallest scale
// fits the room. Previous, next, play and return are never dropped, so the set that comes back can
// still be wider than a very small room.
uint16_t FitCtrlBarSet(uint16_t set, bool hasMusic, bool backStyle, int room) {
    for (int bit : {SVBT_MUSIC, SVBT_POPID, SVBT_LINK, SVBT_OPEN, SVBT_INFO}) {
        if (CtrlBarWidth(set, hasMusic, backStyle) * MinCtrlBarScale <= room) break;
        set = static_cast<uint16_t>(set & ~(1u << bit));
    }
    return set;
}

// n is the number of items in the menu, not the number shown on one of them, so all items of a
// menu share one pitch: 21 for 99 items, 22 for 100 and 24 from 1000.
int NumberItemWidth(int n) { return n < 100 ? 21 : n < 1000 ? 22 : 24; }

TFlashShape* TGalleryStage::Rect(int l, int t, int r, int b, uint32_t rgba) {
    TFlashShape* s = M.AddRectangle(l, t, r, b);
    s->SetSolidColor(rgba);
    return s;
}

// A nil object gives an empty sprite. The offset lies inside the sprite, so the sprite's own
// placing stays free for its user.
TFlashSprite* TGalleryStage::SpriteWith(TFlashVisualObject* obj, int x, int y) {
    TFlashSprite* s = M.AddSprite();
    if (obj) s->PlaceObject(obj, 1)->SetTranslate(x, y);
    return s;
}

// The shadow's colour comes from the options here, while PlaceCtrl leaves the filter's own colour.
// The angle is in radians.
void TGalleryStage::SetDropShadow(TFlashPlaceObject* p) {
    TSWFDropShadowFilter* f = p->ShadowFilter();
    f->Color.SetRGBA(ColorToSWFRGBA(F.FlashHeader.ColorShadow, 255));
    f->Angle = 45 * std::numbers::pi / 180;
    f->Distance = 3;
    f->Strength = 0.5;
}

// Scale 1, an empty name and a shadow of 0.01 or less each leave their property unset, so callers
// pass 1, 0 or "" for none.
TFlashPlaceObject* TGalleryStage::PlaceCtrl(TFlashSprite* sprite, TFlashVisualObject* obj, int depth, int x, int y,
                                            double scale, double shadow, const std::string& name) {
    TFlashPlaceObject* p = sprite->PlaceObject(obj, depth);
    p->SetTranslate(x, y);
    if (scale != 1) p->SetScale(scale, scale);
    if (!name.empty()) p->SetName(name);
    if (shadow > 0.01) {
        TSWFDropShadowFilter* f = p->ShadowFilter();
        f->Angle = 45 * std::numbers::pi / 180;
        f->Distance = 2;
        f->Strength = shadow;
    }
    return p;
}

// L is the extent along x and t along y; the longer one is the sliding direction, and equal values
// count as vertical. kx and ky are half the knob's size. The parts are named sprites, so they can
// be addressed and moved one by one.
TFlashSprite* TGalleryStage::MakeSlider(int L, int t, int kx, int ky, uint32_t track, uint32_t bar, uint32_t knob) {
    TFlashSprite* s = M.AddSprite();
    TFlashShape* b = Rect(0, 0, L, t, track);
    b->SetLineStyle(1, Black);
    s->PlaceObject(SpriteWith(b, 0, 0), 1)->SetName("base");
    TFlashSprite* barSprite = SpriteWith(Rect(0, 0, L - 1, t - 1, bar), 1, 1);
    TFlashPlaceObject* bp = s->PlaceObject(barSprite, 2);
    bp->SetName("bar");
    // The bar starts almost empty along the sliding direction, with a scale just above zero.
    if (L > t) bp->SetScale(0.001, 1);
    else bp->SetScale(1, 0.001);
    // The knob is drawn around the start of the track, so its sprite's offset is the distance
    // travelled. For the 28 by 3 volume slider the centre is (0, 2), and the knob covers -5 to 5
    // by -2 to 6.
    int cx = L > t ? 0 : L / 2, cy = L > t ? t / 2 + 1 : 0;
    TFlashShape* k = M.AddRoundRect(cx - kx, cy - ky, cx + kx, cy + ky, 4);
    k->SetRadialGradient(White, knob, 35, 35);
    k->SetLineStyle(1, Black);
    s->PlaceObject(SpriteWith(k, 0, 0), 3)->SetName("knob");
    return s;
}

// Uses the part names of the slider, but the bar is placed at its full length.
TFlashSprite* TGalleryStage::MakeProgressBar(int W, uint32_t rgba, int H) {
    TFlashSprite* s = M.AddSprite();
    TFlashShape* b = Rect(0, 0, W, H, MakeSWFRGBA(20, 20, 20, 64));
    b->SetLineStyle(1, Black);
    s->PlaceObject(SpriteWith(b, 0, 0), 1)->SetName("base");
    s->PlaceObject(SpriteWith(Rect(0, 0, W, H, rgba), 0, 0), 2)->SetName("bar");
    return s;
}

TFlashSprite* TGalleryStage::BuildCtrlBar(int width, uint16_t set, int height) {
    const bool back = F.SWFStyle == TSWFStyle::CSTHUMB_BACK;
    TFlashSprite* s = M.AddSprite();
    s->PlaceObject(Rect(0, 0, width, height, MakeSWFRGBA(224, 224, 224, 112)), 1);
    int depth = 2, x = 2;
    // Takes the next depth but leaves x alone, so two buttons made in a row lie on the same spot;
    // the caller moves x on. The steps must match CtrlBarWidth, or the background no longer fits
    // the buttons.
    auto button = [&](int w, int glyph, const char* name) {
        PlaceCtrlButton(s, MakeCtrlButton(w, glyph, 15), depth++, x, 2, 0.5, name);
    };
    const TFlashHeader& h = F.FlashHeader;
    if (InSet(set, SVBT_MUSIC) && !F.MusicLS.empty()) {
        // The on and off buttons share one place, as play and pause do below; they are named apart
        // so that one can be shown at a time.
        button(15, 20, "VSOUNDON");
        button(15, 21, "VSOUNDOFF");
        TFlashSprite* vol = MakeSlider(28, 3, 5, 4, ColorToSWFRGBA(h.ColorSliderBase, 160),
                                       MakeSWFRGBA(255, 204, 51, 255), ColorToSWFRGBA(h.ColorSliderKnob, 160));
        PlaceCtrl(s, vol, depth++, 27, 9, 1, 0.5, "SOUNDVOL");
        x = 67;
    }
    if (InSet(set, SVBT_PREV)) {
        button(15, 0, "VPREV");
        x += 20;
    }
    if (InSet(set, SVBT_NEXT)) {
        button(15, 1, "VNEXT");
        x += 20;
    }
    if (InSet(set, SVBT_PLAY)) {
        button(20, 2, "VPLAY");
        button(20, 3, "VPAUSE");
        x += 30;
    }
    if (InSet(set, SVBT_INFO)) {
        button(15, 9, "VINFO");
        x += 20;
    }
    if (InSet(set, SVBT_OPEN)) {
        button(15, 10, "VOPEN");
        x += 20;
    }
    if (InSet(set, SVBT_LINK)) {
        button(15, 11, "VLINK");
        x += 20;
    }
    if (InSet(set, SVBT_RETURN) && back) {
        button(15, 5, "VRETURN");
        x += 20;
    }
    // The last button, so x need not move on.
    if (InSet(set, SVBT_POPID)) button(15, 4, "VPOPLS");
    return s;
}

// n is the number of items and a the menu's width. The call also raises NumberMenuCount, the
// builder's count of menus in the movie.
TNumberMenu TGalleryStage::MakeNumberMenu(int n, bool slim, int a) {
    TNumberMenu menu;
    ++F.NumberMenuCount;
    const TFlashHeader& h = F.FlashHeader;
    int w = 0, th = 0;
    // Three digits set the size of the area and the underline for every item. Without a font both
    // measures stay 0.
    if (F.MovieFont) {
        F.MovieFont->SetSize(11);
        MeasureFlashText("777", F.MovieFont, w, th);
    }
    const int iw = NumberItemWidth(n);
    // Every item shows the same invisible area and one of two underlines.
    const int areaW = static_cast<int>(Round(1.4 * w)), areaH = static_cast<int>(Round(1.2 * th));
    TFlashShape* area = Rect(0, 0, areaW, areaH, MakeSWFRGBA(255, 0, 0, 0));
    TFlashShape* lines[2] = {nullptr, nullptr};
    // Makes each underline on first use and then shares it: one for 1 to 9, starting at -3, and
    // one from 10 up, starting at -1. A menu of nine items or fewer never gets the second shape.
    auto underline = [&](int k) {
        const int x0 = k > 9 ? -1 : -3;
        TFlashShape*& l = lines[k > 9];
        if (!l) {
            l = M.AddLine(x0, areaH - 2, x0 + w - 2, areaH - 2);
            l->SetLineStyle(1, ColorToSWFRGBA(h.ColorNumText, 255));
        }
        return l;
    };
    TFlashSprite* band = M.AddSprite();
    for (int k = 1; k <= n; ++k) {
        TFlashPlaceObject* p = band->PlaceObject(MakeNumberItem(k, area, underline(k)), static_cast<uint16_t>(k + 10));
        // With 99 items the pitch is 21, so item 5 stands at 84 in the band.
        p->SetPosition((k - 1) * iw, 0);
        p->SetName("mnItem" + std::to_string(k));
    }
    menu.ItemWd = iw;
    // A slim menu shows a strip 2 pixels high; its items are still built at full height and are
    // cut by the mask.
    menu.ItemHt = slim ? 2 : areaH;
    // 14 pixels on the left and 12 on the right are kept for the chevrons: a menu 200 wide shows
    // 174 pixels of the band, from 14 to 188.
    menu.VisibleWd = a - 26;
    TFlashSprite* s = M.AddSprite();
    TFlashPlaceObject* bg =
        s->PlaceObject(Rect(0, 0, a, menu.ItemHt, ColorToSWFRGBA(h.ColorNumMenu, h.AlphaNumMenu)), 3);
    SetDropShadow(bg);
    TFlashPlaceObject* clip = s->PlaceObject(Rect(0, 0, a - 26, menu.ItemHt, MakeSWFRGBA(0, 0, 0, 64)), 4);
    clip->SetPosition(14, 0);
    // The mask at depth 4 cuts depth 5 alone, the band. The chevrons at 6 and 7 lie above its
    // range and stay whole.
    clip->SetClipDepth(5);
    TFlashPlaceObject* bp = s->PlaceObject(band, 5);
    bp->SetPosition(14, 0);
    bp->SetName("mnBand");
    PlaceCtrl(s, MakeChevronButton(White, false), 6, 4, 7, 1, 0, "PREV");
    PlaceCtrl(s, MakeChevronButton(White, true), 7, a - 3, 7, 1, 0, "NEXT");
    menu.Sprite = s;
    return menu;
}

// a is the bar's width; height returns one pixel less than the background drawn.
TFlashSprite* TGalleryStage::MakeThumbMenuBar(int a, int& height) {
    const TFlashHeader& h = F.FlashHeader;
    int w = 0, th = 0;
    if (F.TextFont) {
        F.TextFont->SetSize(11);
        MeasureFlashText("777", F.TextFont, w, th);
    }
    const int b = static_cast<int>(Round(1.2 * th));
    height = b - 1;
    TFlashSprite* s = M.AddSprite();
    SetDropShadow(s->PlaceObject(Rect(0, 0, a, b, ColorToSWFRGBA(h.ColorNumMenu, h.AlphaNumMenu)), 3));
    // A bar too narrow for all its buttons side by side keeps the page arrows: the sequence button
    // leaves first, then the scroll chevrons, and the arrows take the ends.
    const bool seq = h.ThumbSeqBtn && a >= 57, scroll = a >= 37;
    // The limits follow from the hit boxes, 3 pixels to each side. At 37 the left arrow ends at 18
    // and the right one starts at 19; at 57 the sequence button ends at 38 and the right arrow
    // starts at 39.
    if (!scroll) {
        PlaceCtrl(s, MakeArrowButton(White, false), 5, 4, 7, 1, 0, "PREV");
        PlaceCtrl(s, MakeArrowButton(White, true), 6, a - 3, 7, 1, 0, "NEXT");
        return s;
    }
    PlaceCtrl(s, MakeChevronButton(White, false), 4, 4, 7, 1, 0, "UP");
    PlaceCtrl(s, MakeArrowButton(White, false), 5, 15, 7, 1, 0, "PREV");
    // d is the next free depth, e the slider's length and sx its left end. Both layouts end the
    // track at a - 39, which leaves the knob, 8 to each side, clear of the right arrow.
    int d, e, sx;
    if (seq) {
        PlaceCtrl(s, MakeCtrlButton(15, 7, 15), 6, 23, 1, 1, 0, "THUMBSEQ");
        d = 7;
        e = a - 88;
        sx = 49;
    } else {
        d = 6;
        e = a - 70;
        sx = 31;
    }
    PlaceCtrl(s, MakeArrowButton(White, true), d, a - 15, 7, 1, 0, "NEXT");
    PlaceCtrl(s, MakeChevronButton(White, true), d + 1, a - 3, 7, 1, 0, "DOWN");
    // The slider needs a track over 40 pixels, so the bar must be wider than 110, or 128 with the
    // sequence button.
    if (e > 40 && h.ThumbSliderOn) {
        TFlashSprite* slider =
            MakeSlider(e, 3, 8, 5, ColorToSWFRGBA(h.ColorSliderBase, 160), ColorToSWFRGBA(h.ColorSliderBar, 255),
                       ColorToSWFRGBA(h.ColorSliderKnob, 160));
        PlaceCtrl(s, slider, d + 2, sx, 6, 1, 0, "THUMBPOSH");
    }
    return s;
}
