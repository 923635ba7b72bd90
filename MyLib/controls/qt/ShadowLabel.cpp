/*
 * Draws captions in one of two languages over an offset shadow. PaintLabel picks the text, then
 * either lets the canvas lay it out with DrawText flags or, with FShowPath set, hands it to
 * DrawFittedText, which breaks lines itself from font advances. Language changes pass through
 * LanguageFixed first, so a locked control ignores them.
 */
#include "controls/qt/ShadowLabel.h"

#include <QFont>
#include <QFontMetricsF>

#include "base/core/Numbers.h"
#include "controls/core/BilingualText.h"
#include "controls/core/TextFitting.h"

namespace {

// Advances of the label's face at a height of 4096 pixels.
class TQtTextMetrics : public ITextMetrics {
public:
    explicit TQtTextMetrics(const TFont& font) : FFont(font.ToQFont()) {
        FFont.setPixelSize(4096);
        // The metrics take the font as it is at construction, so the pixel size must be set first.
        FMetrics = std::make_unique<QFontMetricsF>(FFont);
    }
    int Advance(char32_t c) const override {
        // Building the string from UCS-4 keeps a character beyond U+FFFF whole, as a surrogate
        // pair.
        return static_cast<int>(Round(FMetrics->horizontalAdvance(QString::fromUcs4(&c, 1))));
    }

private:
    QFont FFont;
    std::unique_ptr<QFontMetricsF> FMetrics;
};

}  // namespace

TShadowLabel::TShadowLabel(TComponent* owner) : TLabel(owner) {
    SetAutoSize(false);
    SetTransparent(true);
}

void TShadowLabel::SetLanguage(uint8_t value) {
    // Once the lock value is assigned or already held, this returns before the field is
    // overwritten, and nothing is repainted.
    if (LanguageFixed(FLanguage, value)) return;
    FLanguage = value;
    Invalidate();
}

std::string TShadowLabel::ShownCaption() {
    if (FLanguage != 0 && FLanguage != LanguageLocked && !FHint_US.empty()) SetHint(FHint_US);
    return ::ShownCaption(FLanguage, Caption(), FCaption_US);
}

void TShadowLabel::PaintLabel(TCanvas& canvas, int dx, int dy) {
    std::string text = ShownCaption();
    // An empty caption or a lone accelerator mark becomes one space, so there is still a character
    // to measure and lay out.
    if (text.empty() || text == "&") text.assign(1, ' ');
    unsigned flags = Alignment() == taRightJustify ? DT_RIGHT : Alignment() == taCenter ? DT_CENTER : DT_LEFT;
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (FEllipsis == elEnd) flags |= DT_END_ELLIPSIS;
    if (FEllipsis == elPath) flags |= DT_PATH_ELLIPSIS;
    TRect r{dx, dy, dx + Width(), dy + Height()};
    TFont saved;
    saved.Assign(canvas.Font());
    canvas.Font().Assign(Font());
    if (!Transparent()) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(r);
    }
    // A clear brush stops the upper text from erasing the shadow beneath it.
    canvas.Brush().SetStyle(bsClear);
    const TColor shadow = Enabled() ? FColorShadow : TColor(0x808080);
    const TColor ink = Enabled() ? FColorText : clBtnShadow;
    // The fitted path takes no flags: alignment, ellipsis and vertical layout affect only the
    // other branch.
    if (FShowPath) {
        int counts[2] = {0, 0};
        DrawFittedText(text, canvas, Font(), r, ink, shadow, FShadowOfX, FShadowOfY, counts, 1, true);
    } else {
        TRect measured = r;
        // DT_CALCRECT only resizes measured and draws nothing. With a height of 40 and text 16
        // high, spare is 24: centred text moves down 12, bottom text 24.
        canvas.DrawText(text, measured, flags | DT_CALCRECT);
        const int spare = r.Height() - measured.Height();
        const int down = Layout() == tlCenter ? spare / 2 : Layout() == tlBottom ? spare : 0;
        r.Top += down;
        r.Bottom += down;
        TRect s{r.Left + FShadowOfX, r.Top + FShadowOfY, r.Right + FShadowOfX, r.Bottom + FShadowOfY};
        canvas.Font().SetColor(shadow);
        canvas.DrawText(text, s, flags);
        canvas.Font().SetColor(ink);
        canvas.DrawText(text, r, flags);
    }
    canvas.Font().Assign(saved);
}

void TBilingualTexts::Apply(TControl& control, uint8_t value) {
    if (LanguageFixed(Language, value)) return;
    Language = value;
    control.SetHint(WithLineBreaks(ChooseHintText(value, Hint_US, Hint_JP)));
    control.SetCaption(ShownCaption(value, control.Caption(), Caption_US));
}

void DrawFittedText(const std::string& text, TCanvas& canvas, const TFont& font, const TRect& r, TColor textColour,
                    TColor shadowColour, int shadowX, int shadowY, int* lineCounts, int maxIndex, bool draw) {
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(font);
    const int h = canvas.TextHeight("I");
    // The caller's array needs maxIndex + 1 elements; those without a line stay 0. Lines past
    // maxIndex are still drawn, just not counted.
    for (int i = 0; i <= maxIndex; ++i) lineCounts[i] = 0;
    const TQtTextMetrics metrics(font);
    const auto lines =
        FitTextLines(Utf8ToUtf32(text), metrics, PixelsPerInch, r.Width(), r.Height(), h, shadowX, shadowY);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<int>(i) <= maxIndex) lineCounts[i] = static_cast<int>(lines[i].size());
        if (!draw) continue;
        const std::string line = Utf32ToUtf8(lines[i]);
        const int y = r.Top + h * static_cast<int>(i);
        canvas.Font().SetColor(shadowColour);
        canvas.TextOut(r.Left + shadowX, y + shadowY, line);
        canvas.Font().SetColor(textColour);
        canvas.TextOut(r.Left, y, line);
    }
}
