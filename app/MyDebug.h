#pragma once
// The developer window that rebuilds the program's own themes in one batch, and
// shows a few internal paths of the thumbnail lists.
#include <functional>
#include <string>
#include <vector>

#include "controls/qt/AngoEdit.h"
#include "gallery/ThemeRegen.h"
#include "pictureview/qt/NeoPBase.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"

// What the main window offers the tool.
struct TMyDebugHost {
    std::string DesktopDir;  // with "/"
    // The theme list's themes in the program's theme folder, and its picture
    // count.
    std::function<std::vector<std::string>()> SystemThemes;
    std::function<void()> PrepareThemeMode;  // third page shown, forced resize off, template mode on
    std::function<void(int index)> SelectTheme;
    std::function<bool(const std::string& movie)> WritePref;
    std::function<void(const std::string& movie)> Build;
    std::function<void()> SaveAsTheme;
    // The movie of the last build shows in the browser view.
    std::function<bool()> MovieShown;
    std::function<void(const std::string& path)> ShowInExplorer;
    // Name, album name, list file and thumbnail cache folder of the project and
    // the folder list.
    std::function<std::vector<std::string>(bool project)> ListInfo;
    // The project list's cache root and the folder list's album folder.
    std::function<std::vector<std::string>()> CacheInfo;
};

class TMyDebug : public TForm {
public:
    explicit TMyDebug(TComponent* owner);
    ~TMyDebug() override;
    void SetHost(const TMyDebugHost& host) { FHost = host; }

    TMyPBase* MyPBase1;  // the last theme snapshot
    TLabel* LbNote;
    TLogLS* LogLS1;
    TProgressBar* Prog1;
    TButton* BtStop;
    TMainMenu* Menu;
    TMenuItem *MnFile, *MnClear, *MnShowExplorer;
    TMenuItem *MnTool, *MnPrefOnly, *MnAutoTheme, *Album1, *MnGetThumb, *Cache1, *MnMakeList, *MnUpdateOne;
    TTimer* FlashTimer1;
    TTimer* CopyTimer1;
    TThemeRegen Regen;

    void MnMakeListClick(TObject* sender);
    void FlashTimer1Timer(TObject* sender);
    void CopyTimer1Timer(TObject* sender);
    void BtStopClick(TObject* sender);
    void MnClearClick(TObject* sender);
    void MnShowExplorerClick(TObject* sender);
    void Album1Click(TObject* sender);
    void MnGetThumbClick(TObject* sender);
    void Cache1Click(TObject* sender);
    void MnAutoThemeClick(TObject* sender);
    void MnUpdateOneClick(TObject* sender);
    void MnPrefOnlyClick(TObject* sender);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowListInfo(bool project);
    void Follow(TRegenNext next);
    void Layout();
    TMenuItem* AddItem(TMenuItem* parent, const char* name, const char* caption);
    TMyDebugHost FHost;
    // Copy-timer rounds spent waiting for the movie to show, and whether it showed.
    int FSnapshotWaits = 0;
    bool FSeenMovie = false;
};
