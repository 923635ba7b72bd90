/*
 * Copies caption settings between objects and paints a caption with its shadow. DrawCaption places
 * the text beside or over the box, measures it, shifts it for the layout, then draws the shadow
 * and the text over it.
 */
#include "imaging/qt/ShadowAttr.h"

void TShadowAttr::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TShadowAttr*>(source);
    if (!s) {
        TPersistent::Assign(source);
        return;
    }
    FShadowVisible = s->FShadowVisible;
    FColor = s->FColor;
    FOffsetLeft = s->FOffsetLeft;
    FOffsetTop = s->FOffsetTop;
    // The other fields are already set, so a handler called from here sees them new. A changed
    // ellipsis signals twice, here and below.
    SetEllipsis(s->FEllipsis);
    Changed();
}

void TShadowAttr::SetFontAndBackColor(const TFont* font, TColor backColor) {
    FFont = font;
    FBackColor = backColor;
}

void TShadowAttr::DrawCaption(TCanvas* canvas, const TRect& textRect, const TRect& boxRect, const std::string& text,
                              bool enabled, bool down) {
    unsigned flags = DT_EXPANDTABS;
    flags |= FAlign == tlLeft ? DT_LEFT : FAlign == tlRight ? DT_RIGHT : DT_CENTER;
    if (FEllipsis == elEnd) flags |= DT_END_ELLIPSIS;
    if (FEllipsis == elPath) flags |= DT_PATH_ELLIPSIS;
    if (!canvas) return;
    TRect r = textRect;
    // With the box ending at 16 the text starts at 20.
    if (FBoxAlign == bxRight) r.Left = boxRect.Right + 4;
    if (FBoxAlign == bxBottom) r.Top = boxRect.Bottom + 4;
    TFont saved;
    saved.Assign(canvas->Font());
    const int available = r.Bottom - r.Top;
    if (!FTransparent) {
        canvas->Brush().SetColor(FBackColor);
        canvas->Brush().SetStyle(bsSolid);
        canvas->FillRect(r);
    }
    if (FFont) canvas->Font().Assign(*FFont);
    TRect m = r;
    canvas->DrawText(text, m, flags | DT_CALCRECT);
    const int textHeight = m.Bottom - m.Top;
    if (down) r = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    int dy = 0;
    // With 40 available and text 16 high, dy is 12 centred and 24 at the bottom.
    if (FLayout == tlCenter) dy = (available - textHeight) / 2;
    if (FLayout == tlBottom) dy = available - textHeight;
    r.Top += dy;
    r.Bottom += dy;
    TRect s = Rect(r.Left + FOffsetLeft, r.Top + FOffsetTop, r.Right + FOffsetLeft, r.Bottom + FOffsetTop);
    canvas->Brush().SetStyle(bsClear);
    // Read after FFont is applied, so its colour is used when one is set.
    const TColor textColor = canvas->Font().Color();
    if (FShadowVisible && enabled) {
        canvas->Font().SetColor(FColor);
        canvas->DrawText(text, s, flags);
    }
    canvas->Font().SetColor(enabled ? textColor : clBtnShadow);
    canvas->DrawText(text, r, flags);
    // Restores the colour too, unlike DrawShadowText.
    canvas->Font().Assign(saved);
}
