/*
 * Asks for a project name and accepts it only when it is usable and not taken. BtOKClick cleans
 * the text, checks it and sets the flag that OK() returns, while ProjectName() reads the edit box
 * itself. Reset belongs before each showing, since the window's close box leaves the flag as it
 * was.
 */
#include "app/TovSaveAs.h"

#include "app/DialogControls.h"
#include "app/core/Projects.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"

TTovSaveAs::TTovSaveAs(TComponent* owner) : TForm(owner) {
    SetName("TovSaveAs");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(100);
    Label1 = PlaceLabel(this, this, "Label1", "保存するプロジェクト名を入力してください", 12, 12, 316);
    Edit1 = PlaceControl<TEdit>(this, this, "Edit1", 12, 34, 316, 23);
    BtOK = PlaceButton(this, this, "BtOK", "OK", 164, 68, 78);
    BtOK->SetDefault(true);
    BtCancel = PlaceButton(this, this, "BtCancel", "キャンセル", 250, 68, 78);
    BtCancel->SetCancel(true);
    BtOK->OnClick = [this](TObject*) { BtOKClick(); };
    BtCancel->OnClick = [this](TObject*) { BtCancelClick(); };
    // The name given is selected, so that typing replaces it.
    OnShow = [this](TObject*) {
        SetActiveControl(Edit1);
        Edit1->SelectAll();
    };
    Reset(UILanguage() == 0 ? 0 : 1);
}

void TTovSaveAs::Reset(uint8_t language) {
    FLanguage = language;
    const bool english = language != 0;
    SetCaption(english ? "Save the project under another name" : "プロジェクトに別の名前を付けて保存");
    Label1->SetCaption(english ? "Enter the name of the project to save" : "保存するプロジェクト名を入力してください");
    BtCancel->SetCaption(english ? "Cancel" : "キャンセル");
    FOK = false;
}

void TTovSaveAs::BtOKClick() {
    const std::string name = SafeProjectName(Edit1->EditText());
    // Written back before the checks, so the user sees the cleaned name and ProjectName() returns
    // exactly what was checked. An empty name leaves the dialog open.
    Edit1->SetText(name);
    if (name.empty()) return;
    // Without a ProjectExists callback no name counts as taken.
    if (ProjectExists && ProjectExists(name)) {
        ShowMessageText(this, 72, "");
        return;
    }
    FOK = true;
    Close();
}

void TTovSaveAs::BtCancelClick() {
    FOK = false;
    Close();
}
