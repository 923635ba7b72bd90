#pragma once
// TTovMaster and TTovAlbum: tool windows over the list-set files of an album, the master list of
// the folder list and the list of projects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ThumbListHost.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

class TDibBitmap;
class TPageHost;
class TPListThumbs;
class TMyPictList;
struct TPicLS;
struct TPickedKeyData;

// The thumbnail of a list's cover record (its cover Id, else its first picture), at most
// width x height: its kept block, else the picture fitted; nullptr for an empty list.
std::unique_ptr<TDibBitmap> ListCoverThumbnail(const TPicLS& doc, int width, int height);
// The same for a list-set file, read from disk; safe on any thread.
std::unique_ptr<TDibBitmap> ListFileCoverThumbnail(const std::string& listFile, int width, int height);

// What a list-set window needs of the page whose list shows its entries; the window's owner fills it.
struct TListSetSide {
    // The list that shows the entries' list sets.
    std::function<IThumbList&()> EntriesList;
    // Opens a chosen entry's list-set file in that list; false when it could not be.
    std::function<bool(const std::string& path)> OpenEntryFile;
    // The head entry was shown again (the folder tree marks its folders); may be empty.
    std::function<void()> HeadEntryShown;
};

class TListSetWindow : public TForm {
public:
    // name: the form's name; listName: its list control's; album: the album whose list sets it
    // shows; smallTag: the Tag of "小".
    // host: the main window, the form's owner; side: the list that shows the entries.
    TListSetWindow(TPageHost& host, TListSetSide side, const std::string& name, const std::string& listName,
                   const std::string& album, int smallTag, int startTag);
    ~TListSetWindow() override;
    IThumbList& List();
    TPListThumbs& Thumbs() { return *FList; }
    TMainMenu* MainMenu() { return MainMenu1; }
    void MnLargeClick(TObject* Sender);
    void MnSelectAllClick(TObject*) { List().SelectAll(); }
    void MnQuitClick(TObject*) { Close(); }
    virtual void MnCutClick(TObject* Sender);
    void SetStatus(const std::string& text) { StatusBar1->SetPanelText(0, text); }
    std::string Status() const;

    // Opens the entry at index (the first one past the end) through the select handler.
    void SelectEntry(int index);
    void SelectCurrentEntry();
    // A list set of the album was saved (1, 2) or removed (3): its entry follows.
    virtual void MasterUpdated(TObject* Sender, int AResEvent, const std::string& AAlbumPath, TPickedKeyData& picker);
    // The id of the entry last chosen, -1 for none.
    int32_t Remembered() const { return FRemembered; }

protected:
    // The list-set file of a chosen entry, opened in the main window; false when it could not be.
    virtual bool OpenEntry(const std::string& path) = 0;
    // The main window's list that shows the entries' list sets.
    IThumbList& ShownList() { return FSide.EntriesList(); }
    void ForgetShownList();
    // The select handler's common steps; true when the entry opened.
    bool PictSelect(int id, const std::string& FileName, const std::string& DirName);

    TPageHost& FHost;
    TListSetSide FSide;
    std::unique_ptr<TPListThumbs> FList;
    TMainMenu* MainMenu1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    int32_t FRemembered = -1;
    bool FSelecting = false;
};

class TTovMaster : public TListSetWindow {
public:
    TTovMaster(TPageHost& host, TListSetSide side);
    // Opens the folder list's head list (the last run's folders); unset, the entry does not open.
    std::function<bool(const std::string& path)> OpenHeadListFile;
    ~TTovMaster() override;
    // Deletes every entry and the album folder inside the data folder, then takes the album "_@@shell".
    void ClearAlbum();
    // The folder list is in browse mode and the master list has its head entry: open it.
    void MasterThumbShowNewList();
    void MasterThumbPictSelect(TObject* Sender, int id, const std::string& FileName, const std::string& DirName);

protected:
    bool OpenEntry(const std::string& path) override;
};

class TTovAlbum : public TListSetWindow {
public:
    TTovAlbum(TPageHost& host, TListSetSide side);
    // Asks message 73 first.
    void MnCutClick(TObject* Sender) override;
    void MasterUpdated(TObject* Sender, int AResEvent, const std::string& AAlbumPath, TPickedKeyData& picker) override;
    // Opens a project from its album file; unset, the project list opens the list set itself.
    std::function<bool(const std::string& albumPath)> OnOpenProject;
    // The project chosen opens and is remembered in the album as its current entry (the one a
    // later start opens again).
    void MamaThumbPictSelect(TObject* Sender, int id, const std::string& FileName, const std::string& DirName);

protected:
    bool OpenEntry(const std::string& path) override;
    // The album's current entry, kept in its master list.
    void KeepCurrentEntry(int index);
};
