/*
 * Lets the user choose a colour from a two-dimensional field, a bar, number boxes or a palette.
 * Input that changes the colour ends in SetColor or SetHsb, which keep FColor and FHsb in step and
 * call Refresh to update the controls. The source passed along tells Refresh which control must
 * not be rewritten, and FUpdating silences the events its own writes raise. Setup has to fill the
 * state before the form is shown. The dialog class copies its settings into a form and takes them
 * back when the user accepts.
 */
#include "controls/qt/ColorPicker.h"

#include <QPainter>

#include "base/core/TextUtils.h"
#include "controls/qt/MacShape.h"

namespace {
// At 256 pixels, one saturation or brightness level is one pixel of the field.
constexpr int FieldSize = 256;
constexpr int BarWidth = 23;

QRgb Rgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

std::vector<std::string> Items(const char* list) { return SplitToList(list, "+"); }
}  // namespace

TColorPickerForm::TColorPickerForm(TComponent* owner)
    : TForm(owner), FField(FieldSize, FieldSize, QImage::Format_RGB32) {
    // Wider than its first design: the groups hold "Luminosity" and "赤レベル" whole.
    SetBounds(0, 0, 492, 313);
    SetCaption("色の選択");
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    // The controls get the form as owner through their constructors; a parent passed here changes
    // what the coordinates are relative to, as with the palette box inside ColorPanel.
    auto add = [this](auto* c, int l, int t, int w, int h, TWinControl* parent = nullptr) {
        c->SetParent(parent ? parent : this);
        c->SetBounds(l, t, w, h);
        return c;
    };
    ColorListPaintBox = add(new TPickerBox(this), 8, 8, FieldSize, FieldSize);
    ColorListPaintBox->SetName("ColorListPaintBox");
    GradPaintBox = add(new TPickerBox(this), 272, 8, BarWidth, FieldSize);
    GradPaintBox->SetName("GradPaintBox");
    FadeRadioGroup = add(new TRadioGroup(this), 302, 4, 98, 82);
    FadeRadioGroup->Font().SetSize(8);
    FadeRadioGroup->SetCaption("カラーリング");
    FadeRadioGroup->SetItems(Items("色相 +彩度+明度"));
    ColorRadioGroup = add(new TRadioGroup(this), 404, 4, 80, 82);
    ColorRadioGroup->Font().SetSize(8);
    ColorRadioGroup->SetCaption("プライマリ");
    ColorRadioGroup->SetItems(Items("赤レベル+緑レベル+青レベル"));
    TEdit** boxes[] = {&UHEd, &USEd, &UBEd, &RedEd, &GreenEd, &BlueEd};
    const char* names[] = {"UHEd", "USEd", "UBEd", "RedEd", "GreenEd", "BlueEd"};
    // The first three boxes form the left column and the others the right one: i = 4 lands at x
    // 404, y 92 + 24 = 116, with a width of 80.
    for (int i = 0; i < 6; ++i) {
        *boxes[i] = add(new TEdit(this), i < 3 ? 302 : 404, 92 + 24 * (i % 3), i < 3 ? 98 : 80, 21);
        (*boxes[i])->SetName(names[i]);
    }
    ColorPanel = add(new TGroupBox(this), 8, 0, 0, 0);
    ColorPanel->SetCaption("ﾃﾝﾎﾟﾗﾘ ﾊﾟﾚｯﾄ");
    ColorPanel->SetBounds(302, 164, 182, 90);
    // The extra pixel holds the closing border line, since neighbouring cells share theirs.
    ColCelPaintBox = add(new TPickerBox(this), 12, 20, 7 * 16 + 1, 4 * 16 + 1, ColorPanel);
    ColCelPaintBox->SetName("ColCelPaintBox");
    Label1 = add(new TLabel(this), 8, 276, 100, 16);
    Label1->SetCaption("選択色");
    GetShape = add(new TMacShape(this), 112, 270, 80, 26);
    GetShape->SetShape(stRectangle);
    OKBtn = add(new TButton(this), 312, 272, 80, 26);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("O   K");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    CancelBtn = add(new TButton(this), 404, 272, 80, 26);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("ｷｬﾝｾﾙ");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    // Handlers are attached once all controls exist, so the setting up above cannot reach them
    // half-built.
    ColorListPaintBox->OnPaint = [this](TObject*) { PaintField(); };
    GradPaintBox->OnPaint = [this](TObject*) { PaintBar(); };
    ColCelPaintBox->OnPaint = [this](TObject*) { PaintCells(); };
    ColorListPaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FieldMouse(x, y); };
    ColorListPaintBox->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
        if (s.Contains(ssLeft)) FieldMouse(x, y);
    };
    GradPaintBox->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int y) {
        if (b == mbLeft) BarMouse(y);
    };
    GradPaintBox->OnMouseMove = [this](TObject*, TShiftState s, int, int y) {
        if (s.Contains(ssLeft)) BarMouse(y);
    };
    ColCelPaintBox->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { CellMouse(b, x, y); };
    // A move event carries no button, so dragging with the left button held is passed on as a left
    // press and selects the cells it crosses.
    ColCelPaintBox->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
        if (s.Contains(ssLeft)) CellMouse(mbLeft, x, y);
    };
    FadeRadioGroup->OnClick = [this](TObject*) { ModeChosen(true); };
    ColorRadioGroup->OnClick = [this](TObject*) { ModeChosen(false); };
    for (TEdit* e : {RedEd, GreenEd, BlueEd}) e->OnChange = [this](TObject*) { RgbTyped(); };
    for (TEdit* e : {UHEd, USEd, UBEd}) e->OnChange = [this](TObject*) { HsbTyped(); };
}

void TColorPickerForm::SetEnglishTexts() {
    SetCaption("Color Picker");
    CancelBtn->SetCaption("Cancel");
    OKBtn->SetCaption("OK");
    FadeRadioGroup->SetCaption("Coloring");
    ColorRadioGroup->SetCaption("Primary");
    ColorPanel->SetCaption("Palette");
    Label1->SetCaption("Selected Color");
    // The selections are read before the lists are replaced and put back afterwards, with
    // FUpdating set so that ModeChosen does not take this for a choice by the user.
    const int fade = FadeRadioGroup->ItemIndex(), primary = ColorRadioGroup->ItemIndex();
    FUpdating = true;
    FadeRadioGroup->SetItems(Items("Hue+Saturation+Luminosity"));
    ColorRadioGroup->SetItems(Items("Red+Green+Blue"));
    FadeRadioGroup->SetItemIndex(fade);
    ColorRadioGroup->SetItemIndex(primary);
    FUpdating = false;
}

void TColorPickerForm::Setup(TColStrKind kind, const TCustomColors& cells, TColor color, TColorSwitch mode) {
    FKind = kind;
    FCells = cells;
    FColor = color & 0xFFFFFF;
    FHsb = RgbToHsb(FColor);
    FMode = mode;
    FSelected = SelectCellFor(FCells, FColor);
    FUpdating = true;
    // The modes up to csBrightness have the same order as the first group's items, so the value
    // serves as the index. -1 clears the group that does not hold the mode.
    FadeRadioGroup->SetItemIndex(mode <= csBrightness ? static_cast<int>(mode) : -1);
    ColorRadioGroup->SetItemIndex(mode == csRed ? 0 : mode == csGreen ? 1 : mode == csBlue ? 2 : -1);
    FUpdating = false;
    Refresh(FromMode);
}

// The two groups act as one choice: picking in one clears the other, and the flag keeps that
// clearing from coming back here. The colour stays; the field and bar are redrawn for the new
// mode.
void TColorPickerForm::ModeChosen(bool fromFade) {
    if (FUpdating) return;
    FUpdating = true;
    if (fromFade && FadeRadioGroup->ItemIndex() >= 0) {
        ColorRadioGroup->SetItemIndex(-1);
        FMode = static_cast<TColorSwitch>(FadeRadioGroup->ItemIndex());
    } else if (!fromFade && ColorRadioGroup->ItemIndex() >= 0) {
        FadeRadioGroup->SetItemIndex(-1);
        FMode = ColorRadioGroup->ItemIndex() == 0 ? csRed : ColorRadioGroup->ItemIndex() == 1 ? csGreen : csBlue;
    }
    FUpdating = false;
    Refresh(FromMode);
}

void TColorPickerForm::SetColor(TColor color, TSource source) {
    FColor = color & 0xFFFFFF;
    if (source != FromHsbBoxes) FHsb = RgbToHsb(FColor);
    Refresh(source);
}

// Keeps the given hsb instead of deriving it from the RGB result. Greys and black carry no hue, so
// a round trip would lose the hue while brightness or saturation is dragged down to 0.
void TColorPickerForm::SetHsb(const THsb& hsb, TSource source) {
    FHsb = hsb;
    FColor = HsbToRgb(hsb);
    Refresh(source);
}

void TColorPickerForm::Refresh(TSource source) {
    // The selected cell follows every change of colour, so FSelected must already name the right
    // cell when this runs.
    FCells[static_cast<size_t>(FSelected)] = FColor;
    // Without the flag, writing the red box would call RgbTyped, which would combine the new red
    // with the old green and blue still in their boxes.
    FUpdating = true;
    // The boxes being typed in are left alone, so the user's text is not reformatted under the
    // cursor.
    if (source != FromRgbBoxes) {
        RedEd->SetText(ChannelText(GetRValue(FColor), FKind));
        GreenEd->SetText(ChannelText(GetGValue(FColor), FKind));
        BlueEd->SetText(ChannelText(GetBValue(FColor), FKind));
    }
    if (source != FromHsbBoxes) {
        UHEd->SetText(std::to_string(HueToDegrees(FHsb.H)));
        USEd->SetText(std::to_string(PercentOf(FHsb.S)));
        UBEd->SetText(std::to_string(PercentOf(FHsb.B)));
    }
    FUpdating = false;
    GetShape->Brush().SetColor(FColor);
    GetShape->Invalidate();
    ColCelPaintBox->Invalidate();
    GradPaintBox->Invalidate();
    // A pick in the field changes the two components it spans, not the one it was drawn for, so
    // the 65,536-pixel image stays valid and just the ring moves.
    if (source != FromField) RenderField();
    ColorListPaintBox->Invalidate();
}

void TColorPickerForm::RenderField() {
    const bool hsbMode = FMode <= csBrightness;
    for (int y = 0; y < FieldSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(FField.scanLine(y));
        for (int x = 0; x < FieldSize; ++x)
            row[x] = Rgb(hsbMode ? HsbToRgb(FieldHsb(FMode, x, y, FieldSize, FieldSize, FHsb))
                                 : FieldColor(FMode, x, y, FieldSize, FieldSize, FColor));
    }
}

void TColorPickerForm::PaintField() {
    QPainter* p = ColorListPaintBox->Canvas().Painter();
    p->drawImage(0, 0, FField);
    int x = 0, y = 0;
    if (FMode <= csBrightness) {
        // Hue mode has saturation across and brightness up, saturation mode hue and brightness,
        // brightness mode hue and saturation. Rows count downwards, so an upward value of 255
        // gives y = 0 and 0 gives y = 255.
        const int across = FMode == csHue ? FHsb.S : FHsb.H;
        const int up = FMode == csBrightness ? FHsb.S : FHsb.B;
        x = FMode == csHue ? across * FieldSize / 256 : across * FieldSize / HueSteps;
        y = FieldSize - 1 - up * FieldSize / 256;
    } else {
        FieldPoint(FMode, FColor, FieldSize, FieldSize, x, y);
    }
    const QRgb under = FField.pixel(std::clamp(x, 0, FieldSize - 1), std::clamp(y, 0, FieldSize - 1));
    // The ring contrasts with the pixel below it: a channel sum of 384, an average of 128, is
    // where it turns from white to black.
    p->setPen(qRed(under) + qGreen(under) + qBlue(under) >= 384 ? Qt::black : Qt::white);
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QPoint(x, y), 4, 4);
}

void TColorPickerForm::PaintBar() {
    TCanvas& c = GradPaintBox->Canvas();
    const int h = GradPaintBox->Height(), w = GradPaintBox->Width();
    const int marker = BarMarkerRow(FMode, h, FColor);
    for (int row = 0; row < h; ++row) {
        // The hue bar uses full saturation and brightness, so it stays readable when the current
        // colour is grey or black. The other two HSB bars vary one component and keep the rest of
        // FHsb.
        const TColor colour = FMode == csHue ? HsbToRgb({BarRowValue(csHue, row, h), 255, 255})
            : FMode == csSaturation          ? HsbToRgb({FHsb.H, BarRowValue(FMode, row, h), FHsb.B})
            : FMode == csBrightness          ? HsbToRgb({FHsb.H, FHsb.S, BarRowValue(FMode, row, h)})
                                             : BarRowColor(FMode, row, h, FColor);
        c.Brush().SetColor(row == marker ? (MarkerIsBlack(colour) ? clBlack : clWhite) : colour);
        c.FillRect({0, row, w, row + 1});
    }
}

void TColorPickerForm::PaintCells() {
    TCanvas& c = ColCelPaintBox->Canvas();
    for (int i = 0; i < CellCount; ++i) {
        const int x = i % CellColumns * 16, y = i / CellColumns * 16;
        c.Brush().SetColor(FCells[static_cast<size_t>(i)]);
        c.Pen().SetColor(clBlack);
        c.Rectangle(x, y, x + 17, y + 17);
    }
    // The white frame is drawn after all cells, because a later neighbour would paint over the
    // border they share.
    const int x = FSelected % CellColumns * 16, y = FSelected / CellColumns * 16;
    c.Brush().SetColor(clWhite);
    c.FrameRect({x, y, x + 17, y + 17});
}

void TColorPickerForm::FieldMouse(int x, int y) {
    // A drag can leave the box while the button is held; (-12, 300) is taken as (0, 255), so the
    // pick slides along the edge.
    x = std::clamp(x, 0, FieldSize - 1), y = std::clamp(y, 0, FieldSize - 1);
    if (FMode <= csBrightness) SetHsb(FieldHsb(FMode, x, y, FieldSize, FieldSize, FHsb), FromField);
    else SetColor(FieldColor(FMode, x, y, FieldSize, FieldSize, FColor), FromField);
}

void TColorPickerForm::BarMouse(int y) {
    const int v = BarPressValue(FMode, y, GradPaintBox->Height());
    THsb hsb = FHsb;
    int r = GetRValue(FColor), g = GetGValue(FColor), b = GetBValue(FColor);
    switch (FMode) {
    case csHue:
        hsb.H = v;
        break;
    case csSaturation:
        // Saturation, brightness and the RGB channels end at 255, hence the cap. Hue is taken
        // uncapped because it runs on its own scale of HueSteps.
        hsb.S = std::min(v, 255);
        break;
    case csBrightness:
        hsb.B = std::min(v, 255);
        break;
    case csRed:
        r = std::min(v, 255);
        break;
    case csGreen:
        g = std::min(v, 255);
        break;
    case csBlue:
        b = std::min(v, 255);
        break;
    }
    // The switch changed either hsb or one of r, g, b, and the mode tells which of them to apply.
    if (FMode <= csBrightness) SetHsb(hsb, FromBar);
    else SetColor(RGBToColor(r, g, b), FromBar);
}

void TColorPickerForm::CellMouse(TMouseButton button, int x, int y) {
    const int cell = CellAt(x, y);
    if (cell < 0 || cell == FSelected) return;
    if (button == mbLeft) {
        // Has to come before SetColor, because Refresh writes the colour into the selected cell;
        // in the other order the old cell would be overwritten with the new one's colour.
        FSelected = cell;
        SetColor(FCells[static_cast<size_t>(cell)], FromCells);
    } else if (button == mbRight) {
        // The right button stores the current colour in another cell without selecting it, so no
        // full Refresh is needed.
        FCells[static_cast<size_t>(cell)] = FColor;
        ColCelPaintBox->Invalidate();
    }
}

void TColorPickerForm::RgbTyped() {
    if (FUpdating) return;
    const auto r = ReadBoxNumber(RedEd->EditText(), FKind), g = ReadBoxNumber(GreenEd->EditText(), FKind),
               b = ReadBoxNumber(BlueEd->EditText(), FKind);
    // A box that yields no number, or a negative one, leaves the colour as it was until all three
    // can be read.
    if (!r || !g || !b || *r < 0 || *g < 0 || *b < 0) return;
    SetColor(ColorFromBoxes(*r, *g, *b), FromRgbBoxes);
}

void TColorPickerForm::HsbTyped() {
    if (FUpdating) return;
    // These boxes are read as decimal whatever FKind says, matching Refresh, which writes degrees
    // and percentages in decimal.
    const auto h = ReadBoxNumber(UHEd->EditText(), csDecimal), s = ReadBoxNumber(USEd->EditText(), csDecimal),
               v = ReadBoxNumber(UBEd->EditText(), csDecimal);
    if (!h || !s || !v || *h < 0 || *s < 0 || *v < 0) return;
    SetHsb(HsbFromBoxes(*h, *s, *v), FromHsbBoxes);
}

TColorPickerDialog::TColorPickerDialog(TComponent* owner) : TComponent(owner) {}

bool TColorPickerDialog::Execute() {
    TColorPickerForm form(nullptr);
    form.Setup(FHexColor, FCustom, FColor, FColorSwitch);
    if (FLanguage != 0) form.SetEnglishTexts();
    if (OnShowForm) OnShowForm(&form);
    // An OnShowForm handler can settle the outcome by setting ModalResult; the form is then not
    // shown, and mrOk counts as accepted.
    const bool ok = form.ModalResult() == mrOk || (form.ModalResult() == mrNone && form.ShowModal() == mrOk);
    if (!ok) return false;
    FCustom = form.Cells();
    // Refresh gives the shape's brush the current colour, so this reads the final choice. On
    // cancel the dialog's colour, cells and mode stay as they were.
    FColor = form.GetShape->Brush().Color();
    FColorSwitch = form.Mode();
    return true;
}

bool TColorPickerDialog::ExecuteWithState(std::string& state, TColor defaultColor) {
    // An empty state keeps the mode of the previous run and takes the default colour. Cancelling
    // leaves the caller's state string untouched, although FColor has been replaced by then.
    if (state.empty() || !ReadColorStateText(state, FColorSwitch, FColor)) FColor = defaultColor;
    if (!Execute()) return false;
    state = ColorStateText(FColorSwitch, FColor);
    return true;
}

bool TColorPickerDialog::ExecuteForShape(TMacShape* shape) {
    if (!shape) return false;
    // The shape carries its own state string, so each shape reopens with its last mode and colour;
    // its brush colour is the default for the first time.
    if (!ExecuteWithState(shape->ColorPickSeq, shape->Brush().Color())) return false;
    shape->Brush().SetColor(FColor);
    shape->Invalidate();
    return true;
}
