#pragma once
// The colour picker: TColorPickerDialog, the component the forms hold, and its
// dialog TColorPickerForm with the colour field, the bar of the third
// component, the number boxes and the 28 custom colours. The field is drawn
// into a 32-bit image.
#include <QImage>
#include <string>

#include "controls/core/ColorPickerModel.h"
class TMacShape;
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// A box that its owner paints (TPickerBox; the shape kinds of the standard
// shape clash with ours).
class TPickerBox : public TGraphicControl {
public:
    explicit TPickerBox(TComponent* owner) : TGraphicControl(owner) {}
    TNotifyEvent OnPaint;

protected:
    void Paint() override {
        if (OnPaint) OnPaint(this);
    }
};

class TColorPickerForm : public TForm {
public:
    explicit TColorPickerForm(TComponent* owner);

    // Takes the kind of the number boxes, the cells, the colour and the mode;
    // selects the cell.
    void Setup(TColStrKind kind, const TCustomColors& cells, TColor color, TColorSwitch mode);
    TColor CurrentColor() const { return FColor; }
    THsb CurrentHsb() const { return FHsb; }
    TColorSwitch Mode() const { return FMode; }
    const TCustomColors& Cells() const { return FCells; }
    int SelectedCell() const { return FSelected; }
    const QImage& Field() const { return FField; }
    void SetEnglishTexts();

    TPickerBox* ColorListPaintBox;
    TPickerBox* GradPaintBox;
    TRadioGroup* FadeRadioGroup;
    TRadioGroup* ColorRadioGroup;
    TEdit *UHEd, *USEd, *UBEd, *RedEd, *GreenEd, *BlueEd;
    TGroupBox* ColorPanel;
    TPickerBox* ColCelPaintBox;
    TLabel* Label1;
    TMacShape* GetShape;
    TButton *OKBtn, *CancelBtn;

private:
    enum TSource { FromField, FromBar, FromRgbBoxes, FromHsbBoxes, FromCells, FromMode };
    void SetColor(TColor color, TSource source);
    void SetHsb(const THsb& hsb, TSource source);
    void Refresh(TSource source);
    void RenderField();
    void PaintField();
    void PaintBar();
    void PaintCells();
    void FieldMouse(int x, int y);
    void BarMouse(int y);
    void CellMouse(TMouseButton button, int x, int y);
    void RgbTyped();
    void HsbTyped();
    void ModeChosen(bool fromFade);

    TColStrKind FKind = csDecimal;
    TCustomColors FCells{};
    int FSelected = 0;
    TColor FColor = 0;
    THsb FHsb;
    TColorSwitch FMode = csHue;
    QImage FField;
    bool FUpdating = false;
};

class TColorPickerDialog : public TComponent {
public:
    explicit TColorPickerDialog(TComponent* owner);
    TColorSwitch ColorSwitch() const { return FColorSwitch; }
    void SetColorSwitch(TColorSwitch v) { FColorSwitch = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor c) { FColor = c; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& t) { FTitle = t; }
    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t v) { FLanguage = v; }
    TColStrKind HexColor() const { return FHexColor; }
    void SetHexColor(TColStrKind k) { FHexColor = k; }
    TColor CustomColor(int i) const { return i >= 0 && i < CellCount ? FCustom[static_cast<size_t>(i)] : 0; }
    void SetCustomColor(int i, TColor c) {
        if (i >= 0 && i < CellCount) FCustom[static_cast<size_t>(i)] = c;
    }

    bool Execute();
    bool ExecuteWithState(std::string& state, TColor defaultColor);
    bool ExecuteForShape(TMacShape* shape);
    // Called with the form before it runs (tests close it from here).
    std::function<void(TColorPickerForm*)> OnShowForm;

private:
    TColorSwitch FColorSwitch = csHue;
    TColor FColor = clBlack;
    std::string FTitle = "色の選択";
    uint8_t FLanguage = 0;
    TColStrKind FHexColor = csDecimal;
    TCustomColors FCustom = DefaultCustomColors();
};
