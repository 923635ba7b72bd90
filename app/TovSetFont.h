#pragma once
// TTovSetFont: the font of the movie title (face, size, style, colour) with a
// live sample on the stage colour.
#include <functional>

#include "imaging/core/Colors.h"
#include "app/TovGForm.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TColorPickerDialog;
class TFontNameComboBox;
class TMacIcon;
class TMacShape;
class TTovSettings;

class TTovSetFont : public TTovGForm {
public:
    TTovSetFont(TComponent* owner, TTovSettings& settings);

    bool Confirmed = false;
    void SetFromFont(const TFontSpec& font, TColor backColor);
    // The font text is size|style|colour|face.
    void SetFromFontText(const std::string& fontText, TColor backColor);
    // The font the sample shows: the result after Confirmed.
    const TFontSpec& SampleFont() const { return FSample; }
    std::string SampleFontText() const { return FontToText(FSample); }
    // The pick icon's picture: the main window gives its background-pick icon's, without a mask.
    void SetPickPicture(const TDibBitmap* picture);

    // Asks for a colour from a picture; true with the colour chosen.
    std::function<bool(TColor&)> PickColour;

    TFontNameComboBox* FontNameBox1;
    TComboBox* Size;
    TRadioGroup* FontStyle;
    TGroupBox* GroupBox1;
    TLabel* LBSample;
    TMacShape* DLColorText;
    TMacIcon* PickText;
    TButton *BtStdFont, *BtOK, *BtCancel;
    TColorPickerDialog* ColorPicker1;
    TLabel *LBFont, *LBSize, *LBColor;

    // A click in the font list, a change of the size or a click in the style.
    void UpdateSample();
    void DLColorTextMouseUp();
    void PickTextClick();
    void BtStdFontClick();

private:
    void ShowSample();
    void SetTextColor(TColor color);

    TTovSettings& FSettings;
    TFontSpec FSample;
    bool FFilling = false;
};
