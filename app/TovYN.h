#pragma once
// TTovYN: a yes/no question with "do not show this again"; the two questions it knows keep that
// box in the settings.
#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TMacButton;
class TMacCheck;
struct TTovFormSettings;

class TTovYN : public TForm {
public:
    TTovYN(TComponent* owner, TTovFormSettings& stored);
    // Prepares message n; true when it is to be shown (false for an unknown question or one the
    // user hid). The caller shows the form modally and reads Answer.
    bool Ask(TControl* ownerWindow, int messageNo, const std::string& text);
    bool Answer() const { return FAnswer; }
    int Slot() const { return FSlot; }
    void BtYesClick(TObject* Sender);
    void BtNoClick(TObject* Sender);
    TMacCheck* HideLater() const { return ChHideLater; }
    TImage* Picture() const { return Image1; }

private:
    void FormClose(TObject* Sender, TCloseAction& Action);
    int& Flag(int slot);
    TTovFormSettings& FStored;
    bool FPlaced = false;
    int FSlot = -1;
    bool FAnswer = false;
    TLabel* Label1 = nullptr;
    TImage* Image1 = nullptr;
    TMacButton* BtYes = nullptr;
    TMacButton* BtNo = nullptr;
    TMacCheck* ChHideLater = nullptr;
};
