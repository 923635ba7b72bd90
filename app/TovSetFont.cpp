/*
 * Lets the user choose a font's name, size, style and colour and shows the choice on a sample
 * text. FSample holds the choice: SetFromFont loads it together with the controls, UpdateSample
 * reads name, size and style back when a control changes, and SetTextColor takes a newly picked
 * colour. ShowSample then copies FSample to the sample label. Confirmed tells whether the dialog
 * was left by OK.
 */
#include "app/TovSetFont.h"

#include "app/DialogControls.h"
#include "app/core/TovSettings.h"
#include "base/core/Errors.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/FontNameComboBox.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacShape.h"
#include "imaging/core/DibBitmap.h"

namespace {
// Suggestions only: the size is read from the box's text, so one outside the list, such as 34,
// works as well.
const int kSizes[] = {4,  6,  8,  9,  10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 35,
                      36, 38, 40, 42, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72};
}  // namespace

TTovSetFont::TTovSetFont(TComponent* owner, TTovSettings& settings) : TTovGForm(owner), FSettings(settings) {
    SetName("TovSetFont");
    SetCaption("フォントの指定");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(389);
    SetClientHeight(186);

    LBFont = PlaceLabel(this, this, "LBFont", "フォント(&F)", 8, 8);
    FontNameBox1 = PlaceControl<TFontNameComboBox>(this, this, "FontNameBox1", 8, 26, 200, 23);
    FontNameBox1->SetCollectFilters(
        TFontNameFilters{fnfRaster, fnfPrinter, fnfJapanese, fnfFixedPitch, fnfTrueType, fnfVector, fnfDevice});
    FontNameBox1->SetTextFontFace(true);
    FontNameBox1->SetItemHeight(19);
    FontNameBox1->SetDropDownCount(12);

    LBSize = PlaceLabel(this, this, "LBSize", "サイズ(&S)", 216, 8);
    Size = PlaceControl<TComboBox>(this, this, "Size", 216, 26, 60, 23);
    for (int s : kSizes) Size->Items().Add(std::to_string(s));
    Size->SetText("20");

    LBColor = PlaceLabel(this, this, "LBColor", "色(&C)", 284, 8);
    DLColorText = PlaceControl<TMacShape>(this, this, "DLColorText", 284, 26, 40, 22);
    DLColorText->SetShape(stRoundRect);
    PickText = PlaceControl<TMacIcon>(this, this, "PickText", 332, 27, 20, 20);
    PickText->SetHint("画像から色を抽出");
    PickText->SetShowHint(true);

    FontStyle = PlaceControl<TRadioGroup>(this, this, "FontStyle", 8, 56, 120, 96);
    FontStyle->SetCaption("スタイル(&L)");
    // The order matters: UpdateSample turns item 1 into bold, 2 into italic and 3 into both, and
    // SetFromFont selects the item by the code from FontStyleToCode.
    FontStyle->SetItems({"標準", "太字", "斜体", "太字斜体"});
    FontStyle->SetItemIndex(0);

    GroupBox1 = PlaceControl<TGroupBox>(this, this, "GroupBox1", 136, 56, 245, 96);
    GroupBox1->SetCaption("サンプル");
    LBSample = PlaceControl<TLabel>(this, GroupBox1, "LBSample", 8, 20, 229, 68);
    LBSample->SetAutoSize(false);
    LBSample->SetTransparent(false);
    LBSample->SetLayout(tlCenter);
    LBSample->SetAlignment(taCenter);
    LBSample->SetCaption("Photo Gallery");

    BtStdFont = PlaceButton(this, this, "BtStdFont", "標準フォント", 8, 158, 110);
    BtOK = PlaceButton(this, this, "BtOK", "OK", 218, 158, 80);
    BtOK->SetDefault(true);
    BtCancel = PlaceButton(this, this, "BtCancel", "キャンセル", 302, 158, 80);
    BtCancel->SetCancel(true);
    ColorPicker1 = new TColorPickerDialog(this);

    FontNameBox1->OnChange = [this](TObject*) { UpdateSample(); };
    Size->OnChange = [this](TObject*) { UpdateSample(); };
    FontStyle->OnClick = [this](TObject*) { UpdateSample(); };
    DLColorText->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { DLColorTextMouseUp(); };
    PickText->OnClick = [this](TObject*) { PickTextClick(); };
    BtStdFont->OnClick = [this](TObject*) { BtStdFontClick(); };
    BtOK->OnClick = [this](TObject*) {
        Confirmed = true;
        Close();
    };
    BtCancel->OnClick = [this](TObject*) {
        Confirmed = false;
        Close();
    };

    // The handlers are already connected, so FFilling has to guard this first filling too. It
    // starts from the constant kStdFontAttr, while the standard font button uses the text kept in
    // the settings.
    TFontSpec standard;
    TextToFont(kStdFontAttr, standard);
    SetFromFont(standard, settings.Project.ColorStage);
    FormCreate();
}

void TTovSetFont::SetPickPicture(const TDibBitmap* picture) {
    PickText->SetPictIcon(picture);
    PickText->SetPictMask(nullptr);
    PickText->Invalidate();
}

void TTovSetFont::SetFromFont(const TFontSpec& font, TColor backColor) {
    // Each filling withdraws an earlier OK, so leaving by the window's close box does not count as
    // confirmed.
    Confirmed = false;
    // Setting a control can fire its change handler. Without the flag, UpdateSample could run
    // while some controls still show the previous font and mix the two in FSample.
    FFilling = true;
    FontNameBox1->SetValue(font.Name);
    Size->SetText(std::to_string(font.Size));
    FontStyle->SetItemIndex(FontStyleToCode(font.Style));
    FFilling = false;
    // Copied whole before UpdateSample runs, because that reads name, size and style from the
    // controls but takes the colour as it finds it here.
    FSample = font;
    DLColorText->Brush().SetColor(font.Color);
    DLColorText->Invalidate();
    LBSample->SetColor(EnsureDistinctColor(font.Color, backColor));
    UpdateSample();
    PickText->Invalidate();
}

void TTovSetFont::SetFromFontText(const std::string& fontText, TColor backColor) {
    TFontSpec font;
    try {
        TextToFont(fontText, font);
    } catch (const EConvertError&) {
        // Nothing here catches a second failure, so kStdFontAttr must stay a text that TextToFont
        // accepts.
        TextToFont(kStdFontAttr, font);  // a damaged setting shows the standard font
    }
    SetFromFont(font, backColor);
}

void TTovSetFont::UpdateSample() {
    if (FFilling) return;
    const std::string listed = FontNameBox1->Value();
    // When the box gives no value, the name already in FSample stays, so a font name the box
    // cannot supply is not lost.
    if (!listed.empty()) FSample.Name = listed;
    const std::string text = Size->Text();
    try {
        size_t used = 0;
        FSample.Size = std::stoi(text, &used);
        // stoi stops at the first character that does not belong to the number: "20pt" gives 20
        // with used 2 of 4, which is refused. Empty text and a number too large for int throw from
        // stoi itself and end in the same handler.
        if (used != text.size()) throw std::invalid_argument(text);
    } catch (const std::exception&) {
        FSample.Size = 20;
        // Guards the correction, as the new text could fire OnChange and enter UpdateSample again.
        FFilling = true;
        Size->SetText("20");
        FFilling = false;
    }
    switch (FontStyle->ItemIndex()) {
    case 1:
        FSample.Style = TFontStyles{fsBold};
        break;
    case 2:
        FSample.Style = TFontStyles{fsItalic};
        break;
    case 3:
        FSample.Style = TFontStyles{fsBold, fsItalic};
        break;
    // Item 0 and no selection (-1) both give the plain style.
    default:
        FSample.Style = TFontStyles{};
    }
    ShowSample();
}

void TTovSetFont::ShowSample() {
    TFont& f = LBSample->Font();
    f.SetName(FSample.Name);
    f.SetSize(FSample.Size);
    f.SetStyle(FSample.Style);
    f.SetColor(FSample.Color);
    LBSample->Invalidate();
}

void TTovSetFont::SetTextColor(TColor color) {
    DLColorText->Brush().SetColor(color);
    DLColorText->Invalidate();
    // UpdateSample reads no colour from the controls, so the colour must be stored here to reach
    // the sample and survive later changes of size or style.
    FSample.Color = color;
    ShowSample();
}

void TTovSetFont::DLColorTextMouseUp() {
    // The chosen colour is read back from the shape's brush. When the picker returns false,
    // FSample keeps its colour.
    if (ColorPicker1->ExecuteForShape(DLColorText)) SetTextColor(DLColorText->Brush().Color());
}

void TTovSetFont::PickTextClick() {
    // Starts as the current text colour and is applied only when PickColour returns true; with no
    // callback set, the click does nothing.
    TColor color = FSample.Color;
    if (PickColour && PickColour(color)) SetTextColor(color);
}

// Replaces the whole choice, colour included, and a text in the settings that cannot be converted
// falls back to kStdFontAttr.
void TTovSetFont::BtStdFontClick() { SetFromFontText(FSettings.Tov.StdFontAttr, FSettings.Project.ColorStage); }
