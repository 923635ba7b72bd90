// Controls of the gallery movie: buttons and glyphs, controller bar, sliders, progress bars,
// number menus and the page bar. Buttons are sprites; the script gives them their handlers.
#include <cmath>
#include <numbers>

#include "base/core/Numbers.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "gallery/MoviePictures.h"
#include "swf/FlashShape.h"
#include "swf/BitsEngine.h"
#include "swf/DisplayListTags.h"
#include "swf/FlashImage.h"
#include "swf/SystemFonts.h"

namespace {

const uint32_t White = MakeSWFRGBA(255, 255, 255, 255);
const uint32_t Black = MakeSWFRGBA(0, 0, 0, 255);

}  // namespace

int CtrlBarWidth(uint16_t set, bool hasMusic, bool backStyle) {
    int w = InSet(set, SVBT_MUSIC) && hasMusic ? 67 : 2;
    for (int bit : {SVBT_PREV, SVBT_NEXT, SVBT_INFO, SVBT_OPEN, SVBT_LINK, SVBT_POPID})
        if (InSet(set, bit)) w += 20;
    if (InSet(set, SVBT_RETURN) && backStyle) w += 20;
    if (InSet(set, SVBT_PLAY)) w += 30;
    return w + 1;
}

int NumberItemWidth(int n) { return n < 100 ? 21 : n < 1000 ? 22 : 24; }

void TGalleryStage::MeasureText(const std::string& face, int size, bool bold, const std::string& text, int& w, int& h) {
    w = h = 0;
    TSystemFont font(MakeFontDescription(face, bold, false, false, 1));
    if (!font.IsOpen()) return;
    int fw = 0, fh = 0;
    font.TextExtent(Utf8ToCodePoints(text), fw, fh);
    w = static_cast<int>(Round(fw * size / 1024.0));
    h = static_cast<int>(Round(fh * size / 1024.0));
}

TFlashShape* TGalleryStage::Rect(int l, int t, int r, int b, uint32_t rgba) {
    TFlashShape* s = M.AddRectangle(l, t, r, b);
    s->SetSolidColor(rgba);
    return s;
}

TFlashSprite* TGalleryStage::SpriteWith(TFlashVisualObject* obj, int x, int y) {
    TFlashSprite* s = M.AddSprite();
    if (obj) s->PlaceObject(obj, 1)->SetTranslate(x, y);
    return s;
}

void TGalleryStage::SetDropShadow(TFlashPlaceObject* p) {
    TSWFDropShadowFilter* f = p->ShadowFilter();
    f->Color.SetRGBA(ColorToSWFRGBA(F.FlashHeader.ColorShadow, 255));
    f->Angle = 45 * std::numbers::pi / 180;
    f->Distance = 3;
    f->Strength = 0.5;
}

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

void TGalleryStage::AddGlyph(TFlashSprite* s, int glyph, int W, int H) {
    auto at = [&](TFlashShape* shape, int depth, int boxW, int boxH) {
        s->PlaceObject(shape, depth)->SetTranslate((W - boxW) / 2 + 1, (H - boxH) / 2);
    };
    auto fill = [&](TFlashShape* shape) {
        shape->SetSolidColor(White);
        return shape;
    };
    auto hair = [&](TFlashShape* shape) {
        shape->SetLineStyle(1, White);
        return shape;
    };
    switch (glyph) {
        case 0:
            at(fill(M.AddRectangle(7, 2, 8, 4)), 2, 9, 7);
            at(fill(M.AddPolygon({{6, 2}, {3, 2}, {3, 0}, {0, 3}, {3, 6}, {3, 4}, {6, 4}})), 3, 9, 7);
            break;
        case 1:
            at(fill(M.AddRectangle(0, 2, 1, 4)), 2, 9, 7);
            at(fill(M.AddPolygon({{2, 2}, {5, 2}, {5, 0}, {8, 3}, {5, 6}, {5, 4}, {2, 4}})), 3, 9, 7);
            break;
        case 2: at(fill(M.AddPolygon({{0, 0}, {5, 3}, {0, 6}})), 2, 6, 7); break;
        case 3:
            at(fill(M.AddRectangle(0, 0, 2, 6)), 2, 6, 7);
            at(fill(M.AddRectangle(3, 0, 5, 6)), 3, 6, 7);
            break;
        case 4: {
            int d = 2;
            for (int x : {2, 6, 10}) s->PlaceObject(fill(M.AddRectangle(x, 6, x + 2, 8)), d++);
            s->PlaceObject(hair(M.AddLine(2, 12, 13, 12)), d);
            break;
        }
        case 5:
            s->PlaceObject(hair(M.AddPolyline({{12, 3}, {12, 10}, {3, 10}})), 2);
            s->PlaceObject(fill(M.AddPolygon({{6, 7}, {3, 10}, {6, 13}})), 3);
            break;
        case 6: {
            TFlashSprite* x = M.AddSprite();
            TFlashShape* a = M.AddLine(2, 2, 10, 10);
            TFlashShape* b = M.AddLine(2, 10, 10, 2);
            a->SetLineStyle(2, White);
            b->SetLineStyle(2, White);
            x->PlaceObject(a, 1);
            x->PlaceObject(b, 2);
            s->PlaceObject(x, 2)->SetTranslate(2, 2);
            break;
        }
        case 7: {
            int d = 2;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    s->PlaceObject(fill(M.AddRectangle(2 + 4 * i, 2 + 4 * j, 4 + 4 * i, 4 + 4 * j)), d++);
            break;
        }
        case 8: at(fill(M.AddRectangle(0, 0, 5, 6)), 2, 6, 7); break;
        case 10:
            at(hair(M.AddRectangle(0, 0, 11, 10)), 2, 12, 9);
            at(fill(M.AddRectangle(1, 3, 10, 9)), 3, 12, 9);
            break;
        case 11:
        case 20:
        case 21: {
            const char* name = glyph == 11 ? "PNG_LINK0" : glyph == 20 ? "PNG_SPEAKER100" : "PNG_SPEAKER0";
            int w = 0, h = 0;
            if (TFlashImage* img = AddPngResourceImage(M, name, w, h)) {
                TFlashShape* pic = M.AddRectangle(0, 0, w, h);
                pic->SetImageFill(img, 1);
                at(pic, 2, w, h);
            }
            break;
        }
        default: break;  // 9 is a text glyph; 12 to 19 draw nothing
    }
}

TFlashSprite* TGalleryStage::MakeCtrlButton(int W, int glyph, int H) {
    TFlashSprite* s = M.AddSprite();
    TFlashShape* base = M.AddRoundRect(0, 0, W, H, 1);
    base->SetSolidColor(MakeSWFRGBA(20, 20, 20, 80));
    s->PlaceObject(base, 1);
    AddGlyph(s, glyph, W, H);
    return s;
}

TFlashSprite* TGalleryStage::MakeBigButton(int kind) {
    TFlashSprite* s = M.AddSprite();
    TFlashShape* base = M.AddRoundRect(0, 0, 22, 22, 1);
    base->SetSolidColor(MakeSWFRGBA(20, 20, 20, 80));
    s->PlaceObject(base, 1);
    if (kind == 3) {
        TFlashSprite* x = M.AddSprite();
        for (auto [a, b, c, d, depth] : {std::array<int, 5>{5, 5, 14, 14, 1}, std::array<int, 5>{5, 14, 14, 5, 2}}) {
            TFlashShape* l = M.AddLine(a, b, c, d);
            l->SetLineStyle(5, White);
            x->PlaceObject(l, depth);
        }
        TFlashPlaceObject* p = s->PlaceObject(x, 2);
        p->SetTranslate(2, 2);
        SetDropShadow(p);
        return s;
    }
    std::vector<TFlashPoint> arrow{{3, 6}, {10, 6}, {10, 1}, {18, 10}, {10, 19}, {10, 14}, {3, 14}};
    TRect bar{0, 6, 1, 14};
    if (kind == 1) {
        for (auto& p : arrow) p.X = 18 - p.X;
        bar = {17, 6, 18, 14};
    }
    TFlashShape* a = M.AddPolygon(arrow);
    a->SetSolidColor(White);
    TFlashShape* r = Rect(bar.Left, bar.Top, bar.Right, bar.Bottom, White);
    for (auto [shape, depth] : {std::pair<TFlashShape*, int>{r, 2}, {a, 3}}) {
        TFlashPlaceObject* p = s->PlaceObject(shape, depth);
        p->SetTranslate(2, 2);
        SetDropShadow(p);
    }
    return s;
}

TFlashSprite* TGalleryStage::MakeChevronButton(uint32_t rgba, bool right) {
    std::vector<TFlashPoint> pts{{-3, -4}, {2, 0}, {-3, 4}};
    if (!right)
        for (auto& p : pts) p.X = -p.X;
    TFlashShape* c = M.AddPolyline(pts);
    c->SetLineStyle(1, ReplaceSWFAlpha(rgba, 255));
    TFlashSprite* s = SpriteWith(c, 0, 0);
    s->PlaceObject(Rect(-3, -4, 3, 4, MakeSWFRGBA(0, 0, 0, 0)), 2);
    return s;
}

TFlashSprite* TGalleryStage::MakeArrowButton(uint32_t rgba, bool right) {
    std::vector<TFlashPoint> pts{{-3, -4}, {2, 0}, {-3, 4}};
    if (!right)
        for (auto& p : pts) p.X = -p.X;
    TFlashShape* c = M.AddPolygon(pts);
    c->SetSolidColor(ReplaceSWFAlpha(rgba, 128));
    c->SetLineStyle(1, ReplaceSWFAlpha(rgba, 255));
    return SpriteWith(c, 0, 0);
}

TFlashSprite* TGalleryStage::MakeSlider(int L, int t, int kx, int ky, uint32_t track, uint32_t bar, uint32_t knob) {
    TFlashSprite* s = M.AddSprite();
    TFlashShape* b = Rect(0, 0, L, t, track);
    b->SetLineStyle(1, Black);
    s->PlaceObject(SpriteWith(b, 0, 0), 1)->SetName("base");
    TFlashSprite* barSprite = SpriteWith(Rect(0, 0, L - 1, t - 1, bar), 1, 1);
    TFlashPlaceObject* bp = s->PlaceObject(barSprite, 2);
    bp->SetName("bar");
    if (L > t) bp->SetScale(0.001, 1);
    else bp->SetScale(1, 0.001);
    int cx = L > t ? 0 : L / 2, cy = L > t ? t / 2 + 1 : 0;
    TFlashShape* k = M.AddRoundRect(cx - kx, cy - ky, cx + kx, cy + ky, 4);
    k->SetRadialGradient(White, knob, 35, 35);
    k->SetLineStyle(1, Black);
    s->PlaceObject(SpriteWith(k, 0, 0), 3)->SetName("knob");
    return s;
}

TFlashSprite* TGalleryStage::MakeProgressBar(int W, uint32_t rgba, int H) {
    TFlashSprite* s = M.AddSprite();
    TFlashShape* b = Rect(0, 0, W, H, MakeSWFRGBA(20, 20, 20, 64));
    b->SetLineStyle(1, Black);
    s->PlaceObject(SpriteWith(b, 0, 0), 1)->SetName("base");
    s->PlaceObject(SpriteWith(Rect(0, 0, W, H, rgba), 0, 0), 2)->SetName("bar");
    return s;
}

TFlashSprite* TGalleryStage::MakeLoadingBar(int W, uint32_t textRgba, uint32_t barRgba, int H) {
    TFlashSprite* s = MakeProgressBar(W, barRgba, H);
    // The animated text needs the movie's text characters; an empty holder keeps its name.
    s->PlaceObject(M.AddSprite(), 5)->SetName("loading");
    return s;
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
        TFlashPlaceObject* p = s->PlaceObject(Rect(0, 0, w, h, Black), 2);
        p->SetPosition(d, e);
        p->SetName("mask");
        p->SetClipDepth(3);
    }
    TFlashPlaceObject* img = s->PlaceObject(M.AddSprite(), 3);
    img->SetPosition(d, e);
    img->SetName("img");
    if (!framed) SetDropShadow(img);
    if (blend) s->PlaceObject(SpriteWith(Rect(0, 0, w, h, MakeSWFRGBA(60, 60, 60, 255)), d, e), 5)->SetName("BlendLayer");
    return s;
}

TFlashSprite* TGalleryStage::BuildCtrlBar(int width, uint16_t set, int height) {
    const bool back = F.SWFStyle == TSWFStyle::CSTHUMB_BACK;
    TFlashSprite* s = M.AddSprite();
    s->PlaceObject(Rect(0, 0, width, height, MakeSWFRGBA(224, 224, 224, 112)), 1);
    int depth = 2, x = 2;
    auto button = [&](int w, int glyph, const char* name) {
        PlaceCtrl(s, MakeCtrlButton(w, glyph, 15), depth++, x, 2, 1.2, 0.5, name);
    };
    const TFlashHeader& h = F.FlashHeader;
    if (InSet(set, SVBT_MUSIC) && !F.MusicLS.empty()) {
        button(15, 20, "VSOUNDON");
        button(15, 21, "VSOUNDOFF");
        TFlashSprite* vol = MakeSlider(28, 3, 5, 4, ColorToSWFRGBA(h.ColorSliderBase, 160), MakeSWFRGBA(255, 204, 51, 255),
                                       ColorToSWFRGBA(h.ColorSliderKnob, 160));
        PlaceCtrl(s, vol, depth++, 27, 9, 1, 0.5, "SOUNDVOL");
        x = 67;
    }
    if (InSet(set, SVBT_PREV)) { button(15, 0, "VPREV"); x += 20; }
    if (InSet(set, SVBT_NEXT)) { button(15, 1, "VNEXT"); x += 20; }
    if (InSet(set, SVBT_PLAY)) {
        button(20, 2, "VPLAY");
        button(20, 3, "VPAUSE");
        x += 30;
    }
    if (InSet(set, SVBT_INFO)) { button(15, 9, "VINFO"); x += 20; }
    if (InSet(set, SVBT_OPEN)) { button(15, 10, "VOPEN"); x += 20; }
    if (InSet(set, SVBT_LINK)) { button(15, 11, "VLINK"); x += 20; }
    if (InSet(set, SVBT_RETURN) && back) { button(15, 5, "VRETURN"); x += 20; }
    if (InSet(set, SVBT_POPID)) button(15, 4, "VPOPLS");
    return s;
}

TNumberMenu TGalleryStage::MakeNumberMenu(int n, bool slim, int a) {
    TNumberMenu menu;
    const TFlashHeader& h = F.FlashHeader;
    int w = 0, th = 0;
    MeasureText(F.Font.Name, 11, F.Font.Bold, "777", w, th);
    const int iw = NumberItemWidth(n);
    const int itemW = static_cast<int>(Round(1.4 * w)), itemH = static_cast<int>(Round(1.2 * th));
    TFlashSprite* band = M.AddSprite();
    for (int k = 1; k <= n; ++k) {
        TFlashSprite* item = M.AddSprite();
        item->PlaceObject(Rect(0, 0, itemW, itemH, MakeSWFRGBA(255, 0, 0, 0)), 1);
        const int x0 = k > 9 ? -1 : -3;
        TFlashShape* line = M.AddLine(x0, itemH - 2, x0 + w - 2, itemH - 2);
        line->SetLineStyle(1, ColorToSWFRGBA(h.ColorNumText, 255));
        item->ShowFrame();
        item->PlaceObject(line, 3);
        item->ShowFrame();
        TFlashPlaceObject* p = band->PlaceObject(item, static_cast<uint16_t>(k + 10));
        p->SetPosition((k - 1) * iw, 0);
        p->SetName("mnItem" + std::to_string(k));
    }
    menu.ItemWd = iw;
    menu.ItemHt = slim ? 2 : itemH;
    menu.VisibleWd = a - 26;
    TFlashSprite* s = M.AddSprite();
    TFlashPlaceObject* bg = s->PlaceObject(Rect(0, 0, a, menu.ItemHt, ColorToSWFRGBA(h.ColorNumMenu, h.AlphaNumMenu)), 3);
    SetDropShadow(bg);
    TFlashPlaceObject* clip = s->PlaceObject(Rect(0, 0, a - 26, menu.ItemHt, MakeSWFRGBA(0, 0, 0, 64)), 4);
    clip->SetPosition(14, 0);
    clip->SetClipDepth(5);
    TFlashPlaceObject* bp = s->PlaceObject(band, 5);
    bp->SetPosition(14, 0);
    bp->SetName("mnBand");
    PlaceCtrl(s, MakeChevronButton(White, false), 6, 4, 7, 1, 0, "PREV");
    PlaceCtrl(s, MakeChevronButton(White, true), 7, a - 3, 7, 1, 0, "NEXT");
    menu.Sprite = s;
    return menu;
}

TFlashSprite* TGalleryStage::MakeThumbMenuBar(int a, int& height) {
    const TFlashHeader& h = F.FlashHeader;
    int w = 0, th = 0;
    MeasureText(F.Font.Name, 11, false, "777", w, th);
    const int b = static_cast<int>(Round(1.2 * th));
    height = b - 1;
    TFlashSprite* s = M.AddSprite();
    SetDropShadow(s->PlaceObject(Rect(0, 0, a, b, ColorToSWFRGBA(h.ColorNumMenu, h.AlphaNumMenu)), 3));
    PlaceCtrl(s, MakeChevronButton(White, false), 4, 4, 7, 1, 0, "UP");
    PlaceCtrl(s, MakeArrowButton(White, false), 5, 15, 7, 1, 0, "PREV");
    int d, e, sx;
    if (h.ThumbSeqBtn) {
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
    if (e > 40 && h.ThumbSliderOn) {
        TFlashSprite* slider = MakeSlider(e, 3, 8, 5, ColorToSWFRGBA(h.ColorSliderBase, 160),
                                          ColorToSWFRGBA(h.ColorSliderBar, 255), ColorToSWFRGBA(h.ColorSliderKnob, 160));
        PlaceCtrl(s, slider, d + 2, sx, 6, 1, 0, "THUMBPOSH");
    }
    return s;
}
