/*
 * Builds the about box in its constructor, with controls at fixed pixels on one panel, and leaves
 * the texts that depend on language and year to ShowAbout, which has to be called before the form
 * is shown. The panel, three of the labels and the OK button close the box, while the icon and the
 * blue label open the address held in message 1.
 */
#include "app/TovAbout.h"

#include "app/DialogControls.h"
#include "base/core/DateTime.h"
#include "base/core/Format.h"
#include "base/core/Messages.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacShape.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/ShadowLabel.h"

namespace {
// Width of the panel. The form is 2 wider and the panel starts at 1, which leaves an edge of one
// pixel on both sides.
constexpr int kWidth = 360;
}

std::string AboutCreditText(int year) { return "Copyright (C) Zandozan Soft " + DFormat("%.4d", year); }

TTovAbout::TTovAbout(TComponent* owner, const TDibBitmap* icon, TNeoBlue* skins) : TForm(owner) {
    SetName("TovAbout");
    SetCaption("Tovarel について");
    SetBorderStyle(bsSingle);
    SetClientWidth(kWidth + 2);
    SetClientHeight(232);
    KeyPreview = true;
    // Esc closes the box whichever control has the focus; marking the key as handled keeps it from
    // going on to that control.
    OnShortCut = [this](TObject*, std::uint16_t key, TShiftState, bool& handled) {
        if (key != VK_ESCAPE) return;
        handled = true;
        Close();
    };
    auto close = [this](TObject*) { Close(); };

    PnlAbout = PlaceControl<TQuickPanel>(this, this, "PnlAbout", 1, 1, kWidth, 230);
    PnlAbout->SetOwnShadowOn(true);
    PnlAbout->OnClick = close;

    MtTovIcon = PlaceControl<TMacIcon>(this, PnlAbout, "MtTovIcon", 20, 18, 48, 48);
    MtTovIcon->Hint_JP = "製品サイトへ";
    MtTovIcon->Hint_US = "Go to product page";
    MtTovIcon->SetHint(MtTovIcon->Hint_JP);
    if (icon) MtTovIcon->SetPictIcon(icon);
    MtTovIcon->OnClick = [this](TObject*) { OpenProductSite(); };

    // The table holds the addresses of the pointer fields, so one loop can make each label and
    // store it in its own field.
    const struct {
        TShadowLabel** field;
        const char* name;
        int top, height;
    } labels[] = {{&LBAppl, "LBAppl", 18, 40},
                  {&LBCredit, "LBCredit", 72, 20},
                  {&LBVersion, "LBVersion", 110, 20},
                  {&LBRawLib, "LBRawLib", 148, 20}};
    for (const auto& l : labels) {
        *l.field = PlaceControl<TShadowLabel>(this, PnlAbout, l.name, 20, l.top, kWidth - 40, l.height);
        (*l.field)->SetColorShadow(clSilver);
        (*l.field)->SetTransparent(true);
    }
    // The two lines between the texts.
    Shape1 = PlaceControl<TMacShape>(this, PnlAbout, "Shape1", 0, 100, kWidth, 2);
    Shape2 = PlaceControl<TMacShape>(this, PnlAbout, "Shape2", 0, 138, kWidth, 2);
    for (TMacShape* line : {Shape1, Shape2}) line->SetShape(stPanel);
    // The icon ends at 20 + 48 = 68, so this label moves right to 80. Its width of 260 keeps the
    // right edge at 340, where the other labels end.
    LBAppl->SetLeft(80);
    LBAppl->SetWidth(kWidth - 100);
    LBAppl->SetCaption("Tovarel");
    LBAppl->SetShadowOfX(3);
    LBAppl->SetShadowOfY(3);
    LBAppl->Font().SetSize(22);
    LBAppl->Font().SetStyle({fsBold});
    LBAppl->OnClick = close;
    LBCredit->OnClick = close;
    LBVersion->OnClick = close;
    LBRawLib->SetAlignment(taRightJustify);
    LBRawLib->SetColorText(clBlue);
    LBRawLib->SetCursor(crHandPoint);
    LBRawLib->OnClick = [this](TObject*) { OpenProductSite(); };

    // OnSupport is looked up at the click, so it may be set after construction; while it is empty
    // the button does nothing.
    BtSupport = PlaceMacButton(this, PnlAbout, "BtSupport", Bounds(kWidth - 220, 188, 100, 26), "サポート(&T)",
                               "Support", [this](TObject* s) {
                                   if (OnSupport) OnSupport(s);
                               });
    BtOK = PlaceMacButton(this, PnlAbout, "BtOK", Bounds(kWidth - 110, 188, 90, 26), "OK", "OK", close);

    // On Linux this path leads to the running program, so the version comes from the executable
    // itself.
    GetFileVersion(Version, "/proc/self/exe");
    LBVersion->SetCaption(DFormat("%d.%d.%d.%d", Version.Major, Version.Minor, Version.Release, Version.Build));
    if (skins) skins->ApplyToForm(this);
    SetActiveControl(BtOK);
}

void TTovAbout::OpenProductSite() { OpenHyperlink(GetMessageText(1), this); }

void TTovAbout::ShowAbout(TForm* MainWindow) {
    // Language 0 takes the Japanese texts, and every other value is folded into 1, the English
    // ones.
    const uint8_t language = UILanguage() == 0 ? 0 : 1;
    SetFormLanguage(this, language);
    SetCaption(language == 0 ? "Tovarel について" : "About Tovarel");
    MtTovIcon->SetHint(language == 0 ? MtTovIcon->Hint_JP : MtTovIcon->Hint_US);
    LBRawLib->SetCaption(GetMessageText(1));
    LBCredit->SetCaption(AboutCreditText(DecodeDateTime(Now()).Year));
    // Without a main window the form keeps the position it has.
    if (MainWindow) {
        const TPoint centre = MainWindow->ClientToScreen({MainWindow->Width() / 2, MainWindow->Height() / 2});
        SetBoundsRect(CenterFormOnMonitor(centre, *this));
    }
}
