#pragma once
// TShadowLabel, a label drawn over a shadow of itself (optionally laid out line by line), and the
// standard button, check box and label with a caption and hint in both languages.
#include <string>

#include "imaging/qt/ShadowAttr.h"
#include "platform/vcl/StdCtrls.h"

class TShadowLabel : public TLabel {
public:
    explicit TShadowLabel(TComponent* owner);
    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value);
    const std::string& Caption_US() const { return FCaption_US; }
    void SetCaption_US(const std::string& v) { FCaption_US = v, Invalidate(); }
    const std::string& Hint_US() const { return FHint_US; }
    void SetHint_US(const std::string& v) { FHint_US = v; }
    TEllipsis Ellipsis() const { return FEllipsis; }
    void SetEllipsis(TEllipsis v) { FEllipsis = v; }
    TColor ColorShadow() const { return FColorShadow; }
    void SetColorShadow(TColor c) { FColorShadow = c, Invalidate(); }
    TColor ColorText() const { return FColorText; }
    void SetColorText(TColor c) { FColorText = c, Invalidate(); }
    int ShadowOfX() const { return FShadowOfX; }
    void SetShadowOfX(int v) { FShadowOfX = v, Invalidate(); }
    int ShadowOfY() const { return FShadowOfY; }
    void SetShadowOfY(int v) { FShadowOfY = v, Invalidate(); }
    bool ShowPath() const { return FShowPath; }
    void SetShowPath(bool v) { FShowPath = v, Invalidate(); }
    // The caption shown now ("@" kept).
    std::string ShownCaption();
    // Draws onto any canvas at an offset (a parent composing its children).
    void PaintLabel(TCanvas& canvas, int dx, int dy);

protected:
    void Paint() override { PaintLabel(Canvas(), 0, 0); }

private:
    uint8_t FLanguage = 0;
    std::string FCaption_US, FHint_US;
    TEllipsis FEllipsis = elNone;
    TColor FColorShadow = clWhite;
    TColor FColorText = clBlack;
    int FShadowOfX = 1, FShadowOfY = 1;
    bool FShowPath = false;
};

// The bilingual texts of the three standard controls: the shown caption replaces Caption.
struct TBilingualTexts {
    uint8_t Language = 0;
    std::string Caption_US, Hint_US, Hint_JP;
    // Applies the language to the control: hint with line breaks, caption without.
    void Apply(TControl& control, uint8_t value);
};

template <class TBase>
class TBilingual : public TBase {
public:
    using TBase::TBase;
    uint8_t Language() const { return FTexts.Language; }
    void SetLanguage(uint8_t value) {
        FTexts.Apply(*this, value);
        this->Invalidate();
    }
    const std::string& Caption_US() const { return FTexts.Caption_US; }
    void SetCaption_US(const std::string& v) { FTexts.Caption_US = v; }
    const std::string& Hint_US() const { return FTexts.Hint_US; }
    void SetHint_US(const std::string& v) { FTexts.Hint_US = v; }
    const std::string& Hint_JP() const { return FTexts.Hint_JP; }
    void SetHint_JP(const std::string& v) { FTexts.Hint_JP = v; }

private:
    TBilingualTexts FTexts;
};

class TBLButton : public TBilingual<TButton> {
public:
    using TBilingual<TButton>::TBilingual;
};
class TBLCheck : public TBilingual<TCheckBox> {
public:
    using TBilingual<TCheckBox>::TBilingual;
};
class TBLLabel : public TBilingual<TLabel> {
public:
    using TBilingual<TLabel>::TBilingual;
};

class TFont;
// Lays the text out line by line into r with FitTextLine and draws each line over its shadow;
// lineCounts[0..maxIndex] receive the characters of each line.
void DrawFittedText(const std::string& text, TCanvas& canvas, const TFont& font, const TRect& r, TColor textColour,
                    TColor shadowColour, int shadowX, int shadowY, int* lineCounts, int maxIndex, bool draw);
