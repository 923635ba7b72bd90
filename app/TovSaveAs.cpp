#include "app/TovSaveAs.h"

#include "app/core/Projects.h"
#include "base/core/MessageBoxes.h"

TTovSaveAs::TTovSaveAs(TComponent* owner) : TForm(owner) {
    SetName("TovSaveAs");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(100);
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetBounds(12, 12, 316, 16);
    Edit1 = new TEdit(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
    Edit1->SetBounds(12, 34, 316, 23);
    BtOK = new TButton(this);
    BtOK->SetName("BtOK");
    BtOK->SetParent(this);
    BtOK->SetBounds(164, 68, 78, 23);
    BtOK->SetCaption("OK");
    BtOK->SetDefault(true);
    BtCancel = new TButton(this);
    BtCancel->SetName("BtCancel");
    BtCancel->SetParent(this);
    BtCancel->SetBounds(250, 68, 78, 23);
    BtCancel->SetCancel(true);
    BtOK->OnClick = [this](TObject*) { BtOKClick(); };
    BtCancel->OnClick = [this](TObject*) { BtCancelClick(); };
    Reset(0);
}

void TTovSaveAs::Reset(uint8_t language) {
    FLanguage = language;
    SetCaption("プロジェクトに別の名前を付けて保存");
    Label1->SetCaption("保存するプロジェクト名を入力してください");
    BtCancel->SetCaption("キャンセル");
    FOK = false;
}

void TTovSaveAs::BtOKClick() {
    const std::string name = SafeProjectName(Edit1->EditText());
    Edit1->SetText(name);
    if (name.empty()) return;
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
