// The movie's factories for shapes, bitmaps, sounds, fonts, texts and buttons.
#include <algorithm>

#include "swf/FlashButton.h"
#include "swf/FlashImage.h"
#include "swf/FlashMovie.h"
#include "swf/FlashShape.h"
#include "swf/FlashSound.h"
#include "swf/FlashText.h"

// The movie's object list owns the button, while FButtons only refers to it. AddCharacter goes
// first because it throws when ids run out, so a failed call leaves nothing in the typed list. The
// font, image and sound factories keep the same order.
TFlashButton* TFlashMovie::AddButton(bool TrackAsMenu, bool Advanced) {
    TFlashButton* b = AddCharacter(std::make_unique<TFlashButton>(this, TrackAsMenu, Advanced));
    FButtons.Add(b);
    return b;
}

TFlashFont* TFlashMovie::AddFont() {
    TFlashFont* f = AddCharacter(std::make_unique<TFlashFont>(this));
    FFonts.Add(f);
    return f;
}

// Goes through the plain AddFont, so the font already has its id and is listed before its name,
// style and size are set.
TFlashFont* TFlashMovie::AddFont(const std::string& Name, bool Bold, bool Italic, int Size) {
    TFlashFont* f = AddFont();
    f->Name = Name;
    f->Bold = Bold;
    f->Italic = Italic;
    f->SetSize(Size);
    return f;
}

TFlashImage* TFlashMovie::AddImage(const std::string& FileName) {
    auto img = std::make_unique<TFlashImage>(this);
    // The file is read before AddCharacter, so a load that throws uses up no id and leaves the
    // movie's lists unchanged. An empty name gives an image with nothing loaded, to be filled by
    // the caller.
    if (!FileName.empty()) img->LoadFromFile(FileName);
    TFlashImage* i = AddCharacter(std::move(img));
    FImages.Add(i);
    return i;
}

// The sound is built and checked before it joins the movie. A refused one is destroyed on return,
// uses no id and gives nullptr, so callers must test the result.
TFlashSound* TFlashMovie::AddSound(const std::string& FileName) {
    auto s = std::make_unique<TFlashSound>(this, FileName);
    if (!s->CanEmbed()) {
        std::string msg = FileName + ": " + std::to_string(s->SampleRate) + " Hz MP3 cannot be embedded\n";
        // Moves to the end first, so that the new message follows earlier ones instead of
        // overwriting them if the stream was repositioned.
        FMessages.SetPosition(FMessages.Size());
        FMessages.Write(msg.data(), msg.size());
        return nullptr;
    }
    TFlashSound* p = AddCharacter(std::move(s));
    FSounds.Add(p);
    return p;
}

// Without an argument a new shape is created, numbered and owned by the movie. A shape passed in
// is only entered in FShapes: it gets no id or owner here, and passing it twice lists it twice.
TFlashShape* TFlashMovie::AddShape(TFlashShape* Shape) {
    TFlashShape* s = Shape;
    if (!s) s = AddCharacter(std::make_unique<TFlashShape>(this));
    FShapes.Add(s);
    return s;
}

TFlashShape* TFlashMovie::AddLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TFlashShape* s = AddShape();
    s->SetShapeBound(X1, Y1, X2, Y2);
    s->Edges().MoveTo(X1, Y1);
    s->Edges().LineTo(X2, Y2);
    return s;
}

// Corners become a start point plus a size: (10, 20) to (110, 70) starts at 10, 20 and draws 100
// by 50. The round rectangle and ellipse are built the same way.
TFlashShape* TFlashMovie::AddRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TFlashShape* s = AddShape();
    s->SetShapeBound(X1, Y1, X2, Y2);
    s->Edges().MoveTo(X1, Y1);
    s->Edges().MakeRectangle(X2 - X1, Y2 - Y1);
    s->Edges().EndEdges();
    return s;
}

TFlashShape* TFlashMovie::AddRoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Radius) {
    TFlashShape* s = AddShape();
    s->SetShapeBound(X1, Y1, X2, Y2);
    s->Edges().MoveTo(X1, Y1);
    s->Edges().MakeRoundRect(X2 - X1, Y2 - Y1, Radius);
    s->Edges().EndEdges();
    return s;
}

TFlashShape* TFlashMovie::AddEllipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TFlashShape* s = AddShape();
    s->SetShapeBound(X1, Y1, X2, Y2);
    s->Edges().MoveTo(X1, Y1);
    s->Edges().MakeEllipse(X2 - X1, Y2 - Y1);
    s->Edges().EndEdges();
    return s;
}

TFlashShape* TFlashMovie::AddDiamond(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TFlashShape* s = AddShape();
    s->SetShapeBound(X1, Y1, X2, Y2);
    // The outline starts at the middle of the top side, not at a corner. The halving is in
    // integers: X1 = 10 and X2 = 31 start at 10 + 21 / 2 = 20.
    s->Edges().MoveTo(X1 + (X2 - X1) / 2, Y1);
    s->Edges().MakeDiamond(X2 - X1, Y2 - Y1);
    s->Edges().EndEdges();
    return s;
}

// Shared by polygon and polyline, which differ only in whether the path is closed before the edges
// are ended. The bounds are the extremes of the points: (0, 0), (40, 10), (20, 30) give 0, 0, 40,
// 30.
static TFlashShape* PolyShape(TFlashMovie& m, const std::vector<TFlashPoint>& pts, bool close) {
    TFlashShape* s = m.AddShape();
    // With no points minmax_element returns end iterators, which must not be dereferenced, so the
    // bounds are then left unset.
    if (!pts.empty()) {
        auto [minX, maxX] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.X < b.X; });
        auto [minY, maxY] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.Y < b.Y; });
        s->SetShapeBound(minX->X, minY->Y, maxX->X, maxY->Y);
    }
    s->Edges().MakePolyline(pts);
    if (close) s->Edges().CloseShape();
    s->Edges().EndEdges();
    return s;
}

TFlashShape* TFlashMovie::AddPolygon(const std::vector<TFlashPoint>& Points) { return PolyShape(*this, Points, true); }
TFlashShape* TFlashMovie::AddPolyline(const std::vector<TFlashPoint>& Points) {
    return PolyShape(*this, Points, false);
}

TFlashShape* TFlashMovie::AddStar(int32_t X, int32_t Y, int32_t R1, int32_t R2, int N, bool Curved) {
    TFlashShape* s = AddShape();
    // The larger radius sets the bounds, so R1 and R2 may come in either order: X = 100 with radii
    // 20 and 50 spans 50 to 150.
    int32_t m = std::max(R1, R2);
    s->SetShapeBound(X - m, Y - m, X + m, Y + m);
    s->Edges().MakeStar(X, Y, R1, R2, N, Curved);
    s->Edges().EndEdges();
    return s;
}

// Common start of the text factories: numbers and lists the text, then sets font, content and
// colour. A null wide pointer means only the SetTextA form is set; otherwise both are. Position
// and bounds are left to the caller.
static TFlashText* NewText(TFlashMovie& m, const std::string* wide, const std::string& text, uint32_t color,
                           TFlashFont* font) {
    TFlashText* t = m.AddCharacter(std::make_unique<TFlashText>(&m));
    m.TextList().Add(t);
    t->SetFont(font);
    if (wide) t->SetTextW(*wide);
    t->SetTextA(text);
    t->TextColor().SetRGBA(color);
    // Height and outline use are taken from the font at this moment. A text without a font keeps
    // its own defaults for both.
    if (font) {
        t->TextHeightTwips = font->Size;
        t->UseOutlines = !font->DeviceFont;
    }
    return t;
}

TFlashText* TFlashMovie::AddText(const std::string& Text, uint32_t Color, TFlashFont* Font, const TRect& R) {
    TFlashText* t = NewText(*this, nullptr, Text, Color, Font);
    t->SetBounds(R.Left, R.Top, R.Right, R.Bottom);
    return t;
}

TFlashText* TFlashMovie::AddTextW(const std::string& Text, uint32_t Color, TFlashFont* Font, const TRect& R) {
    TFlashText* t = NewText(*this, &Text, Text, Color, Font);
    t->SetBounds(R.Left, R.Top, R.Right, R.Bottom);
    return t;
}

// Places the text by a point instead of a rectangle, so no bounds are set here and AutoSize is
// turned on. The anchor is scaled at once: with a unit factor of 20, X = 15 is stored as 300.
// Setting RawValues afterwards does not rescale it.
TFlashText* TFlashMovie::AddTextWAt(const std::string& Text, uint32_t Color, TFlashFont* Font, int32_t X, int32_t Y,
                                    uint8_t Align) {
    TFlashText* t = NewText(*this, &Text, Text, Color, Font);
    t->AnchorX = X * t->UnitFactor();
    t->AnchorY = Y * t->UnitFactor();
    t->SetAlign(Align);
    t->AutoSize = true;
    t->PointAnchored = true;
    return t;
}

static TFlashText* Dynamic(TFlashMovie& m, const std::string* wide, const std::string& var, const std::string& text,
                           uint32_t color, TFlashFont* font, const TRect& r) {
    // The font's use flags are saved before NewText attaches the font and restored below with
    // UseDynamic added. Flags raised in between for this text are dropped, while those left by
    // earlier texts stay.
    uint8_t before = font ? font->UseFlags : 0;
    TFlashText* t = NewText(m, wide, text, color, font);
    t->SetBounds(r.Left, r.Top, r.Right, r.Bottom);
    t->SetDynamic(true);
    if (font) font->UseFlags = before | TFlashFont::UseDynamic;
    t->VariableName = var;
    return t;
}

TFlashText* TFlashMovie::AddDynamicText(const std::string& VarName, const std::string& Text, uint32_t Color,
                                        TFlashFont* Font, const TRect& R) {
    return Dynamic(*this, nullptr, VarName, Text, Color, Font, R);
}

TFlashText* TFlashMovie::AddDynamicTextW(const std::string& VarName, const std::string& Text, uint32_t Color,
                                         TFlashFont* Font, const TRect& R) {
    return Dynamic(*this, &Text, VarName, Text, Color, Font, R);
}

// The stream sound is held by the movie itself, outside the object list and FSounds, and takes no
// character id here. Asking for it creates it, so use HasStreamSound to test without that effect.
TFlashSound& TFlashMovie::StreamSound() {
    if (!FStreamSound) {
        FStreamSound = std::make_unique<TFlashSound>(this);
        FStreamSound->Loop = true;
    }
    return *FStreamSound;
}
