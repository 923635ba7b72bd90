#pragma once
// TShadowAttr: how a control shows its caption (place beside a box, shadow, ellipsis, layout,
// alignment) and the painter that draws the caption with its shadow.
#include <functional>
#include <string>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/StdCtrls.h"

enum TBoxAlign { bxRight, bxOver, bxBottom };
enum TTextAlign { tlLeft, tlRight, tlMiddle };
enum TEllipsis { elNone, elEnd, elPath };

class TShadowAttr : public TPersistent {
public:
    std::string ClassName() const override { return "TShadowAttr"; }
    // Takes ShadowVisible, Color and the offsets as they are, Ellipsis through its writer, then signals
    // a change; other sources raise the assignment error.
    void Assign(const TPersistent* source) override;

    TBoxAlign BoxAlign() const { return FBoxAlign; }
    void SetBoxAlign(TBoxAlign v) { Set(FBoxAlign, v); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { Set(FVisible, v); }
    bool ShadowVisible() const { return FShadowVisible; }
    void SetShadowVisible(bool v) { Set(FShadowVisible, v); }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { Set(FColor, v); }
    int OffsetLeft() const { return FOffsetLeft; }
    void SetOffsetLeft(int v) { Set(FOffsetLeft, v); }
    int OffsetTop() const { return FOffsetTop; }
    void SetOffsetTop(int v) { Set(FOffsetTop, v); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v) { Set(FTransparent, v); }
    TEllipsis Ellipsis() const { return FEllipsis; }
    void SetEllipsis(TEllipsis v) { Set(FEllipsis, v); }
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout v) { Set(FLayout, v); }
    TTextAlign Align() const { return FAlign; }
    void SetAlign(TTextAlign v) { Set(FAlign, v); }
    std::function<void(TObject* Sender)> OnChange;

    // The font is only referred to; the owner keeps it alive.
    void SetFontAndBackColor(const TFont* font, TColor backColor);
    void DrawCaption(TCanvas* canvas, const TRect& textRect, const TRect& boxRect, const std::string& text,
                     bool enabled, bool down);

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        Changed();
    }
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TBoxAlign FBoxAlign = bxOver;
    bool FVisible = true;
    bool FShadowVisible = true;
    TColor FColor = clWhite;
    int FOffsetLeft = 1;
    int FOffsetTop = 1;
    bool FTransparent = true;
    TEllipsis FEllipsis = elNone;
    TTextLayout FLayout = tlCenter;
    TTextAlign FAlign = tlMiddle;
    const TFont* FFont = nullptr;
    TColor FBackColor = clBtnFace;
};
