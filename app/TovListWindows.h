#pragma once
// TTovMaster and TTovAlbum: tool windows over the list-set files of an album, the master list of
// the folder list and the list of projects.
#include <memory>
#include <string>

#include "app/ThumbListHost.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

class TNeoTov;
class TPListThumbs;

class TListSetWindow : public TForm {
public:
    // name: the form's name; listName: its list control's; album: the album whose list sets it
    // shows; smallTag: the Tag of "小".
    TListSetWindow(TNeoTov* mainWindow, const std::string& name, const std::string& listName, const std::string& album,
                   int smallTag, int startTag);
    ~TListSetWindow() override;
    IThumbList& List();
    TPListThumbs& Thumbs() { return *FList; }
    TMainMenu* MainMenu() { return MainMenu1; }
    void MnLargeClick(TObject* Sender);
    void MnSelectAllClick(TObject*) { List().SelectAll(); }
    void MnQuitClick(TObject*) { Close(); }
    virtual void MnCutClick(TObject* Sender);
    void SetStatus(const std::string& text) { StatusBar1->SetPanelText(0, text); }

protected:
    TNeoTov* FMain;
    std::unique_ptr<TPListThumbs> FList;
    TMainMenu* MainMenu1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
};

class TTovMaster : public TListSetWindow {
public:
    explicit TTovMaster(TNeoTov* mainWindow);
};

class TTovAlbum : public TListSetWindow {
public:
    explicit TTovAlbum(TNeoTov* mainWindow);
    // Asks message 73 first.
    void MnCutClick(TObject* Sender) override;
};
