#pragma once
// TTovFlashTest: shows a sample movie in the browser view and asks whether it plays.
#include <string>

#include "platform/vcl/Forms.h"

class TBlackPanel;
class TBLLabel;
class TIniTov;
class TMacButton;
class TNeoBlue;
class TQuickPanel;
class TWebView;

class TTovFlashTest : public TForm {
public:
    // programFolder: the installed data folder that holds "flashtest/"; skins: the program's skin
    // set, or nullptr.
    TTovFlashTest(TComponent* owner, TIniTov& settings, std::string programFolder, TNeoBlue* skins = nullptr);
    // Opens "flashtest/index.html" of the program folder; false when it is missing.
    bool ShowTestPage();
    std::string TestPage() const;

    void BlOKClick(TObject* Sender);
    void BLNoClick(TObject* Sender);

    TQuickPanel* PnlBase = nullptr;
    TBLLabel* BLLabel3 = nullptr;
    TMacButton* BlOK = nullptr;
    TMacButton* BLNo = nullptr;
    TBlackPanel* PnlWWWFlash = nullptr;
    TWebView* WWWSample = nullptr;
    TBLLabel* BLLabel2 = nullptr;
    TBLLabel* BLLabel1 = nullptr;
    // Hidden: its caption in each language is the address of the maker's Flash Player page.
    TBLLabel* LBGetFlash = nullptr;

private:
    TIniTov& FSettings;
    std::string FProgramFolder;
};

// What "No" tells the user: the player is part of the program, nothing is to be installed.
std::string PlayerIsBuiltInText();
