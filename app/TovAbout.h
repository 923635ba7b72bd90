#pragma once
// TTovAbout: the about box with the program's version and the product site.
#include <string>

#include "base/core/Version.h"
#include "platform/vcl/Forms.h"

class TDibBitmap;
class TMacButton;
class TMacIcon;
class TMacShape;
class TNeoBlue;
class TQuickPanel;
class TShadowLabel;

class TTovAbout : public TForm {
public:
    // icon: the program's icon picture (not kept), or nullptr; skins: the program's skin set, or nullptr.
    TTovAbout(TComponent* owner, const TDibBitmap* icon = nullptr, TNeoBlue* skins = nullptr);
    // Texts in the main window's language, placed centred on its monitor; the caller shows it.
    void ShowAbout(TForm* MainWindow);

    // The main window's contact command.
    TNotifyEvent OnSupport;

    TQuickPanel* PnlAbout = nullptr;
    TShadowLabel* LBAppl = nullptr;
    TShadowLabel* LBCredit = nullptr;
    TShadowLabel* LBVersion = nullptr;
    TShadowLabel* LBRawLib = nullptr;
    TMacShape* Shape1 = nullptr;
    TMacShape* Shape2 = nullptr;
    TMacIcon* MtTovIcon = nullptr;
    TMacButton* BtOK = nullptr;
    TMacButton* BtSupport = nullptr;
    TVersion Version;

private:
    void OpenProductSite();
};

// The credit line: the maker's text and the year.
std::string AboutCreditText(int year);
