/*
 * Declares a control base whose painting goes through a single virtual, PaintToCanvas, and a tab
 * strip that overrides it. Paint calls it with offset 0, while PaintAtOwnPosition and
 * PaintAtOffset let a caller draw the same control onto a foreign canvas. Mouse input follows a
 * similar pattern: the overridden handlers do the common work and then call a hook. The tab strip
 * keeps its tabs in a TWinTab model and mirrors selection, position, shadow and cap width in
 * fields of its own.
 */
#pragma once
// TMacPrime: the base of the bilingual controls that paint themselves completely, with paint
// hooks that draw onto any canvas at an offset and a shared see-through background.
// TMWinTab: the skinned tab strip built on it.
#include <functional>
#include <memory>
#include <string>

#include "controls/core/BackgroundPart.h"
#include "controls/core/WinTabModel.h"
#include "platform/vcl/Controls.h"

using TMPOnMouseWheel = std::function<void(TObject* Sender, int X, int Y, int Direction)>;
using TMPOnDBlClick = std::function<void(TObject* Sender, int X, int Y)>;

// Derived controls should override the hooks rather than Paint, MouseDown or MouseUp, so that
// focus handling and drawing at an offset keep working.
class TMacPrime : public TCustomControl {
public:
    explicit TMacPrime(TComponent* owner);

    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value);
    const std::string& Caption_JP() const { return FCaption_JP; }
    const std::string& Caption_US() const { return FCaption_US; }
    // Storing a text does not change the visible caption by itself; in this class SetLanguage does
    // that. TMWinTab overrides SetCaptionText and updates at once.
    void SetCaption_JP(const std::string& v) { SetCaptionText(1, v); }
    void SetCaption_US(const std::string& v) { SetCaptionText(2, v); }
    const std::string& Hint_JP() const { return FHint_JP; }
    const std::string& Hint_US() const { return FHint_US; }
    // The hint texts are only stored and take effect at the next SetLanguage.
    void SetHint_JP(const std::string& v) { FHint_JP = v; }
    void SetHint_US(const std::string& v) { FHint_US = v; }
    void SetColor(TColor c);

    bool ActiveLook() const { return FActiveLook; }
    virtual void SetActiveLook(bool active);
    virtual void SetSharedBackground(TBitmapRef bitmap, TPoint offset);
    TBitmapRef SharedBackground() const { return FBackground; }
    TPoint BackgroundOffset() const { return FBackgroundOffset; }

    // Draws at Left and Top, which fits a canvas that covers the parent's area.
    void PaintAtOwnPosition(TCanvas& canvas) { PaintToCanvas(canvas, Left(), Top()); }
    void PaintAtOffset(TCanvas& canvas, int dx, int dy) { PaintToCanvas(canvas, dx, dy); }
    void SetBounds(int left, int top, int width, int height) override;
    bool DialogKey(std::uint16_t key, TShiftState shift) override;
    // Claims the four arrow keys, whose codes run without a gap from VK_LEFT through VK_UP and
    // VK_RIGHT to VK_DOWN.
    bool WantsKey(std::uint16_t key) const override { return key >= VK_LEFT && key <= VK_DOWN; }

    TNotifyEvent OnSetBounds;
    TMPOnMouseWheel OnMouseWheel;
    TMPOnDBlClick OnDBLClick;  // a non-client double click; child widgets have none

protected:
    virtual void DoClick() { Click(); }
    virtual void LanguageChanged() {}
    // Index 1 selects the JP text; any other index selects the US text.
    virtual void SetCaptionText(int index, const std::string& text);
    virtual void MouseDownHook(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUpHook(TMouseButton button, TShiftState shift, int x, int y);
    virtual void PaintToCanvas(TCanvas& canvas, int dx, int dy);
    void Paint() override { PaintToCanvas(Canvas(), 0, 0); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void TextChanged() override { Repaint(); }
    void EnabledChanged() override { Repaint(); }
    bool ClicksOnMouseUp() const override { return false; }

    uint8_t FLanguage = 0;
    std::string FCaption_JP, FCaption_US, FHint_JP, FHint_US;
    bool FActiveLook = true;
    // Refers to the owner's bitmap pointer rather than to a copy of the pixels, so whatever it
    // refers to must outlive its use here.
    TBitmapRef FBackground = nullptr;
    TPoint FBackgroundOffset;
};

using TWinTabSelect = std::function<void(TObject* Sender, int TabId)>;

// Width and height swap roles when the strip stands at the left or right: the model's length then
// maps to the control's height.
class TMWinTab : public TMacPrime {
public:
    explicit TMWinTab(TComponent* owner);

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    TTabWhere AtWhere() const { return FAtWhere; }
    void SetAtWhere(TTabWhere where);
    bool MojiShadowOn() const { return FMojiShadowOn; }
    void SetMojiShadowOn(bool on);
    uint16_t WhiteMargin() const { return FWhiteMargin; }
    // Takes effect at the next Rebuild; 0 switches the background margin off.
    void SetWhiteMargin(uint16_t v) { FWhiteMargin = v; }
    uint16_t RoundWidth() const { return FRoundWidth; }
    void SetRoundWidth(uint16_t v);
    int TabCount() const { return FModel.TabCount(); }
    // Without tabs there is no text length to report, so the control's own width is returned.
    int MojiWidth() const { return FModel.TabCount() ? FModel.TotalWidth() : Width(); }
    const TWinTab& Model() const { return FModel; }

    // The skin of the tab strips: four cells side by side.
    void SetTabSkin(TBmpScan* scan);
    // Call this after changing something the strip depends on that has no redraw of its own, such
    // as the white margin or the shared background.
    void Rebuild();
    void SetActiveLook(bool active) override;

    TWinTabSelect OnTabSelect;

protected:
    void LanguageChanged() override { CaptionChanged(); }
    void SetCaptionText(int index, const std::string& text) override;
    void MouseDownHook(TMouseButton button, TShiftState shift, int x, int y) override;
    void PaintToCanvas(TCanvas& canvas, int dx, int dy) override;
    void Resize() override;

private:
    void CaptionChanged();
    bool Sideways() const { return FAtWhere == LTAB_LEFT || FAtWhere == LTAB_RIGHT; }
    TWinTab FModel;
    // Holds -1 when no tab is selected.
    int FItemIndex = 0;
    TTabWhere FAtWhere = LTAB_TOP;
    bool FMojiShadowOn = true;
    uint16_t FWhiteMargin = 2;
    uint16_t FRoundWidth = 3;
};
