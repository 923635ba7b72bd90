/*
 * Builds one yes/no form that serves two messages, each with its own stored hide flag. Ask has to
 * run before each showing: it picks the flag's slot, clears the old answer and fills in the text
 * and the check box. The buttons then set the answer and close the form, and closing writes the
 * check box back to the slot's setting.
 */
#include "app/TovYN.h"

#include "app/WindowPicture.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "controls/qt/MacCustom.h"

namespace {
// The index is the slot: message 92 uses MsgNo0 and message 104 uses MsgNo1.
constexpr int kSlotMessages[] = {92, 104};
}

TTovYN::TTovYN(TComponent* owner, TTovFormSettings& stored) : TForm(owner), FStored(stored) {
    SetName("TovYN");
    SetCaption("確認");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 420, 170);
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(16, 16, 32, 32);
    if (auto picture = LoadWindowPicture("IconQuestion")) Image1->Picture().Assign(*picture);
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    // The question wraps inside its fixed box: a label sizing itself to one question would be
    // too narrow for the next.
    Label1->SetAutoSize(false);
    Label1->SetBounds(60, 16, 344, 70);
    Label1->SetWordWrap(true);
    ChHideLater = new TMacCheck(this);
    ChHideLater->SetName("ChHideLater");
    ChHideLater->SetParent(this);
    ChHideLater->SetBounds(60, 96, 300, 18);
    ChHideLater->SetCaption("今後、このメッセージを表示しない");
    ChHideLater->SetCaption_US("Do not show this message again");
    BtYes = new TMacButton(this);
    BtYes->SetName("BtYes");
    BtYes->SetParent(this);
    BtYes->SetBounds(216, 128, 90, 24);
    BtYes->SetCaption("はい");
    BtYes->SetCaption_US("Yes");
    BtYes->OnClick = [this](TObject* s) { BtYesClick(s); };
    BtNo = new TMacButton(this);
    BtNo->SetName("BtNo");
    BtNo->SetParent(this);
    BtNo->SetBounds(314, 128, 90, 24);
    BtNo->SetCaption("いいえ");
    BtNo->SetCaption_US("No");
    BtNo->OnClick = [this](TObject* s) { BtNoClick(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

int& TTovYN::Flag(int slot) { return slot == 0 ? FStored.MsgNo0 : FStored.MsgNo1; }

bool TTovYN::Ask(TControl* ownerWindow, int messageNo, const std::string& text) {
    // Centred only on the first call that has an owner window; later questions leave the form
    // where it is.
    if (!FPlaced && ownerWindow) {
        const TPoint centre = ownerWindow->ClientToScreen({ownerWindow->Width() / 2, ownerWindow->Height() / 2});
        SetBoundsRect(CenterFormOnMonitor(centre, *this));
        FPlaced = true;
    }
    // Cleared first, so that an unknown number leaves -1 and FormClose then writes to neither
    // flag.
    FSlot = -1;
    for (int i = 0; i < 2; ++i)
        if (kSlotMessages[i] == messageNo) FSlot = i;
    if (FSlot < 0) return false;
    // Only BtYesClick sets this to true, so No and closing the window by other means both count as
    // No.
    FAnswer = false;
    if (UILanguage() != 0) {
        ChHideLater->SetCaption("Hide this message later");
        BtYes->SetCaption("Yes");
        BtNo->SetCaption("No");
    }
    ChHideLater->SetChecked(Flag(FSlot) != 0);
    Label1->SetCaption(MessageTextWith(messageNo, text));
    // The focus starts on No, so a key pressed too early does not accept the question.
    SetActiveControl(BtNo);
    return !ChHideLater->Checked();
}

void TTovYN::BtYesClick(TObject*) {
    FAnswer = true;
    SetModalResult(mrYes);
    Close();
}

void TTovYN::BtNoClick(TObject*) {
    SetModalResult(mrNo);
    Close();
}

// Stores the box whichever button was used: ticking it and answering No also hides the question
// next time.
void TTovYN::FormClose(TObject*, TCloseAction&) {
    if (FSlot == 0 || FSlot == 1) Flag(FSlot) = ChHideLater->Checked() ? 1 : 0;
}
