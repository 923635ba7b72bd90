#include "app/TovAbout.h"

#include "app/DialogButtons.h"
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
    OnShortCut = [this](TObject*, std::uint16_t key, TShiftState, bool& handled) {
        if (key != VK_ESCAPE) return;
        handled = true;
        Close();
    };
    auto close = [this](TObject*) { Close(); };

    PnlAbout = new TQuickPanel(this);
    PnlAbout->SetName("PnlAbout");
    PnlAbout->SetParent(this);
    PnlAbout->SetBounds(1, 1, kWidth, 230);
    PnlAbout->SetOwnShadowOn(true);
    PnlAbout->OnClick = close;

    MtTovIcon = new TMacIcon(this);
    MtTovIcon->SetName("MtTovIcon");
    MtTovIcon->SetParent(PnlAbout);
    MtTovIcon->SetBounds(20, 18, 48, 48);
    MtTovIcon->Hint_JP = "製品サイトへ";
    MtTovIcon->Hint_US = "Go to product page";
    MtTovIcon->SetHint(MtTovIcon->Hint_JP);
    if (icon) MtTovIcon->SetPictIcon(icon);
    MtTovIcon->OnClick = [this](TObject*) { OpenProductSite(); };

    LBAppl = NewLabel("LBAppl", 18, 40);
    LBAppl->SetLeft(80);
    LBAppl->SetWidth(kWidth - 100);
    LBAppl->SetCaption("Tovarel");
    LBAppl->SetShadowOfX(3);
    LBAppl->SetShadowOfY(3);
    LBAppl->Font().SetSize(22);
    LBAppl->Font().SetStyle({fsBold});
    LBAppl->OnClick = close;
    LBCredit = NewLabel("LBCredit", 72, 20);
    LBCredit->OnClick = close;
    Shape1 = NewLine("Shape1", 100);
    LBVersion = NewLabel("LBVersion", 110, 20);
    LBVersion->OnClick = close;
    Shape2 = NewLine("Shape2", 138);
    LBRawLib = NewLabel("LBRawLib", 148, 20);
    LBRawLib->SetAlignment(taRightJustify);
    LBRawLib->SetColorText(clBlue);
    LBRawLib->SetCursor(crHandPoint);
    LBRawLib->OnClick = [this](TObject*) { OpenProductSite(); };

    BtSupport = NewDialogButton(this, PnlAbout, "BtSupport", kWidth - 220, 188, 100, 26, "サポート(&T)", "Support",
                                [this](TObject* s) {
                                    if (OnSupport) OnSupport(s);
                                });
    BtOK = NewDialogButton(this, PnlAbout, "BtOK", kWidth - 110, 188, 90, 26, "OK", "OK", close);

    GetFileVersion(Version, "/proc/self/exe");
    LBVersion->SetCaption(DFormat("%d.%d.%d.%d", Version.Major, Version.Minor, Version.Release, Version.Build));
    if (skins) skins->ApplyToForm(this);
    SetActiveControl(BtOK);
}

TShadowLabel* TTovAbout::NewLabel(const char* name, int top, int height) {
    auto* label = new TShadowLabel(this);
    label->SetName(name);
    label->SetParent(PnlAbout);
    label->SetBounds(20, top, kWidth - 40, height);
    label->SetColorShadow(clSilver);
    label->SetTransparent(true);
    return label;
}

TMacShape* TTovAbout::NewLine(const char* name, int top) {
    auto* line = new TMacShape(this);
    line->SetName(name);
    line->SetParent(PnlAbout);
    line->SetShape(stPanel);
    line->SetBounds(0, top, kWidth, 2);
    return line;
}

void TTovAbout::OpenProductSite() { OpenHyperlink(GetMessageText(1), this); }

void TTovAbout::ShowAbout(TForm* MainWindow) {
    const uint8_t language = UILanguage() == 0 ? 0 : 1;
    SetFormLanguage(this, language);
    SetCaption(language == 0 ? "Tovarel について" : "About Tovarel");
    MtTovIcon->SetHint(language == 0 ? MtTovIcon->Hint_JP : MtTovIcon->Hint_US);
    LBRawLib->SetCaption(GetMessageText(1));
    LBCredit->SetCaption(AboutCreditText(DecodeDateTime(Now()).Year));
    if (MainWindow) {
        const TPoint centre = MainWindow->ClientToScreen({MainWindow->Width() / 2, MainWindow->Height() / 2});
        SetBoundsRect(CenterFormOnMonitor(centre, *this));
    }
}
