// Buttons of the gallery movie: control buttons with their glyphs, the big buttons over the photo,
// text, chevron and arrow buttons. Every button shows one face tinted per state over a hit shape.
#include <array>
#include <numbers>

#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "gallery/MoviePictures.h"
#include "swf/BitsEngine.h"
#include "swf/FlashButton.h"
#include "swf/FlashImage.h"
#include "swf/FlashShape.h"
#include "swf/FlashSound.h"
#include "swf/FlashText.h"

namespace {

const uint32_t White = MakeSWFRGBA(255, 255, 255, 255);
const uint32_t Black = MakeSWFRGBA(0, 0, 0, 255);
const uint32_t ButtonBase = MakeSWFRGBA(20, 20, 20, 80);

// Add terms (red, green, blue) of the up, over and down states.
using TStateTints = std::array<std::array<int, 3>, 3>;
// The terms are added to each channel and the result is held within 0 to 255, so the over state's
// blue 30 shows on the dark base (20 becomes 50) but not on the white glyph.
const TStateTints SpriteTints{{{0, 0, 0}, {0, 0, 30}, {-90, -90, -20}}};
// On a white face these give a greenish over state (155, 255, 155) and a reddish down state (255,
// 155, 155).
const TStateTints TextTints{{{0, 0, 0}, {-100, 0, -100}, {0, -100, -100}}};

// Flips about x = 0, so the shape must be drawn around the origin: a tip at x = 2 moves to -2, and
// the button keeps its placing point.
std::vector<TFlashPoint> Mirrored(std::vector<TFlashPoint> pts, bool mirror) {
    if (mirror)
        for (auto& p : pts) p.X = -p.X;
    return pts;
}

}  // namespace

// Sets the add terms alone; the multiply terms of the record's transform are left as they are.
void TintButtonRecord(TSWFButtonRecord* record, int red, int green, int blue, int alpha) {
    TSWFColorTransform& c = record->ColorTransform();
    c.SetRedAddTerm(red);
    c.SetGreenAddTerm(green);
    c.SetBlueAddTerm(blue);
    c.SetAlphaAddTerm(alpha);
}

// The sound hangs on the change from idle to over, so it plays as the pointer enters the button.
// The movie's sound is referred to by its character id; with no TickSound the button stays silent.
void TGalleryStage::AddTickSound(TFlashButton* button) {
    if (F.TickSound) button->IdleToOverUpSound().SoundId = F.TickSound->GetCharacterId();
}

namespace {

// One face serves all three visible states: each state gets its own record at depth 1 and differs
// only in its tint. The hit shape is never drawn, so its black is not seen; it only marks the area
// that takes the pointer. Any fill the caller gave it is replaced.
TFlashButton* TintedButton(TFlashMovie& m, TFlashVisualObject* face, TFlashShape* hit, const TStateTints& tints) {
    TFlashButton* b = m.AddButton(false, true);
    const uint8_t states[3] = {TSWFButtonRecord::StateUp, TSWFButtonRecord::StateOver, TSWFButtonRecord::StateDown};
    for (int i = 0; i < 3; ++i)
        TintButtonRecord(b->AddRecord(face, states[i], 1), tints[i][0], tints[i][1], tints[i][2], 0);
    hit->SetSolidColor(Black);
    b->AddRecord(hit, TSWFButtonRecord::StateHitTest, 1);
    return b;
}

}  // namespace

// The hit area is the full W by H box and not the sprite's outline, so gaps in the drawing still
// take clicks.
TFlashButton* TGalleryStage::MakeSpriteButton(TFlashSprite* sprite, int W, int H) {
    TFlashButton* b = TintedButton(M, sprite, M.AddRoundRect(0, 0, W, H, 1), SpriteTints);
    AddTickSound(b);
    return b;
}

// The font must not be nil. Its size is changed and stays changed, so other users of the same font
// set their own size before measuring. The measured extent goes back through w and h and also
// forms the hit rectangle, which makes the space between letters clickable.
TFlashButton* TGalleryStage::MakeTextButton(const std::string& text, int size, uint32_t rgba, TFlashFont* font, int& w,
                                            int& h) {
    font->SetSize(size);
    MeasureFlashText(text, font, w, h);
    TFlashText* t = M.AddText(text, ReplaceSWFAlpha(rgba, 255), font, TRect{0, 0, w, h});
    TFlashButton* b = TintedButton(M, t, M.AddRectangle(0, 0, w, h), TextTints);
    AddTickSound(b);
    return b;
}

// Drawn around its own origin, so callers place it by its middle. The right chevron spans x from
// -3 to 2 and the left one from -2 to 3; the hit box from -3 to 3 covers both.
TFlashButton* TGalleryStage::MakeChevronButton(uint32_t rgba, bool right) {
    TFlashShape* c = M.AddPolyline(Mirrored({{-3, -4}, {2, 0}, {-3, 4}}, !right));
    c->SetLineStyle(1, ReplaceSWFAlpha(rgba, 255));
    TFlashButton* b = TintedButton(M, c, M.AddRectangle(-3, -4, 3, 4), TextTints);
    AddTickSound(b);
    return b;
}

// Takes the same three points as the chevron, but closed and filled at half opacity within an
// opaque outline, so the two stay distinct side by side in the page bar.
TFlashButton* TGalleryStage::MakeArrowButton(uint32_t rgba, bool right) {
    TFlashShape* a = M.AddPolygon(Mirrored({{-3, -4}, {2, 0}, {-3, 4}}, !right));
    a->SetSolidColor(ReplaceSWFAlpha(rgba, 128));
    a->SetLineStyle(1, ReplaceSWFAlpha(rgba, 255));
    TFlashButton* b = TintedButton(M, a, M.AddRectangle(-3, -4, 3, 4), TextTints);
    AddTickSound(b);
    return b;
}

// Pieces go on depths from 2 up, because MakeCtrlButton has put the base at depth 1. A number
// without a case leaves the bare base.
void TGalleryStage::BuildCtrlGlyph(TFlashSprite* s, int glyph, int W, int H) {
    // Centres a box of boxW by boxH, then shifts it one pixel right: a 9 by 7 box in a 15 by 15
    // button lands at (4, 4). The pieces of one glyph must pass the same box, or they drift apart.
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
    case 2:
        at(fill(M.AddPolygon({{0, 0}, {5, 3}, {0, 6}})), 2, 6, 7);
        break;
    case 3:
        at(fill(M.AddRectangle(0, 0, 2, 6)), 2, 6, 7);
        at(fill(M.AddRectangle(3, 0, 5, 6)), 3, 6, 7);
        break;
    // This glyph and cases 5 and 7 use fixed coordinates and ignore W and H; they are drawn for
    // the 15 pixel button.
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
        uint16_t depth = 1;
        for (TFlashShape* l : {M.AddLine(2, 2, 10, 10), M.AddLine(2, 10, 10, 2)}) {
            l->SetLineStyle(2, White);
            x->PlaceObject(l, depth++);
        }
        s->PlaceObject(x, 2)->SetTranslate(2, 2);
        break;
    }
    case 7: {
        int d = 2;
        // Nine squares of 2 pixels, 4 apart, span 2 to 12 both ways and take depths 2 to 10.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                s->PlaceObject(fill(M.AddRectangle(2 + 4 * i, 2 + 4 * j, 4 + 4 * i, 4 + 4 * j)), d++);
        break;
    }
    case 8:
        at(fill(M.AddRectangle(0, 0, 5, 6)), 2, 6, 7);
        break;
    case 9: {
        TFlashFont* font = F.MovieFont;
        // Without the movie's font the button is still made, with its base only.
        if (!font) break;
        font->SetSize(12);
        s->PlaceObject(StaticTextAt("i", White, font, 0, 0), 4)->SetTranslate((W - 4) / 2 + 1, 0);
        break;
    }
    case 10:
        at(hair(M.AddRectangle(0, 0, 11, 10)), 2, 12, 9);
        at(fill(M.AddRectangle(1, 3, 10, 9)), 3, 12, 9);
        break;
    case 11:
    case 20:
    case 21: {
        const char* name = glyph == 11 ? "PNG_LINK0" : glyph == 20 ? "PNG_SPEAKER100" : "PNG_SPEAKER0";
        int w = 0, h = 0;
        // When no image comes back the button keeps its base; otherwise the picture is the fill of
        // a rectangle of its own size.
        if (TFlashImage* img = AddPngResourceImage(M, name, w, h)) {
            TFlashShape* pic = M.AddRectangle(0, 0, w, h);
            pic->SetImageFill(img, 1);
            at(pic, 2, w, h);
        }
        break;
    }
    default:
        break;  // 12 to 19 draw nothing
    }
}

TFlashButton* TGalleryStage::MakeCtrlButton(int W, int glyph, int H) {
    TFlashSprite* s = M.AddSprite();
    TFlashShape* base = M.AddRoundRect(0, 0, W, H, 1);
    // The white glyphs stay readable on a light stage behind the bar.
    const uint32_t stage = F.FlashHeader.ColorStage;
    // Red is the lowest byte of a settings colour. The weights add up to 10000, so the test asks
    // whether the stage's brightness is above 150 of 255: a grey of 150 keeps the faint base, and
    // 151 gets the denser one with alpha 176.
    const int r = stage & 0xFF, g = (stage >> 8) & 0xFF, b = (stage >> 16) & 0xFF;
    const bool light = 2126 * r + 7152 * g + 722 * b > 10000 * 150;
    base->SetSolidColor(light ? MakeSWFRGBA(20, 20, 20, 176) : ButtonBase);
    s->PlaceObject(base, 1);
    BuildCtrlGlyph(s, glyph, W, H);
    return MakeSpriteButton(s, W, H);
}

TFlashButton* TGalleryStage::MakeBigButton(int kind) {
    TFlashSprite* s = M.AddSprite();
    TFlashShape* base = M.AddRoundRect(0, 0, 22, 22, 1);
    base->SetSolidColor(ButtonBase);
    s->PlaceObject(base, 1);
    // Kind 3 is a cross and returns early; kind 1 is the mirrored arrow, and other kinds get the
    // arrow pointing right.
    if (kind == 3) {
        TFlashSprite* x = M.AddSprite();
        uint16_t depth = 1;
        for (auto [a, b, c, d] : {std::array<int, 4>{5, 5, 14, 14}, std::array<int, 4>{5, 14, 14, 5}}) {
            TFlashShape* l = M.AddLine(a, b, c, d);
            l->SetLineStyle(5, White);
            x->PlaceObject(l, depth++);
        }
        TFlashPlaceObject* p = s->PlaceObject(x, 2);
        p->SetTranslate(2, 2);
        SetDropShadow(p);
        return MakeSpriteButton(s, 22, 22);
    }
    // Arrow and bar are drawn in a box 18 wide; the shift by 2 below centres it in the 22 pixel
    // base.
    std::vector<TFlashPoint> arrow{{3, 6}, {10, 6}, {10, 1}, {18, 10}, {10, 19}, {10, 14}, {3, 14}};
    TRect bar{0, 6, 1, 14};
    if (kind == 1) {
        // Mirrors within the 18 wide box, not about zero: the tip goes from 18 to 0, and the bar
        // from 0..1 to 17..18.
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
    return MakeSpriteButton(s, 22, 22);
}
