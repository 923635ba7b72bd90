#pragma once
// The theme maker window: turns the current project into a user theme (or, from
// the developer switch, a system theme that keeps its pictures beside the
// movie).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gallery/ThemeMaker.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"

class TNeoPBase;
class TTovSettings;
class TWebView;

// A picture of what a browser view shows, less 2 pixels on each side, fitted into width x height
// without enlarging; null when none can be taken.
std::unique_ptr<TDibBitmap> SnapshotPanel(TWebView& view, int width, int height);

// What the main window hands the maker for one use.
struct TThemeSource {
    TTovSettings* Settings = nullptr;
    const TFlashFrame* MainBuilder = nullptr;
    TPIOTBL* ProjectList = nullptr;
    std::string ListName;
    // The project's list file, whose cover the picture view shows; the first picture stands in
    // for a list not saved yet.
    std::string ListFile, FirstPicture;
    std::string ProgramThemeDir;  // with "/"
    std::string UserThemeDir;     // with "/"
    std::string HelpDir;          // with "/"
    // The theme list's files, in its order.
    std::vector<std::string> ThemeList;
    std::function<void(TFlashFrame&)> SetFlashParams;
    std::function<void(const std::string& snapshot)> AddThemeToList;
    std::function<void()> ShowThemePage;
    // Yes/No question and message box; tests replace them.
    std::function<bool(const std::string& text)> Ask;
    std::function<void(const std::string& text)> Say;
    std::function<void(const std::string& path)> OpenHelp;
};

class TTovTheme : public TForm {
public:
    explicit TTovTheme(TComponent* owner);
    ~TTovTheme() override;

    void PrepareTheme(const TThemeSource& source);

    TLabel* LbPrompt;
    TLabel* LbName;
    TEdit* EdTheme;
    TComboBox* EdCombo;
    TLabel* LbDescription;
    TEdit* EdDescription;
    TLabel* LbHelp;
    TCheckBox* ChResize;
    TPanel* PnlWWWFlash;
    TWebView* WWWSample;
    // Over the browser: the cover, the photos of the pass, the snapshot taken.
    TNeoPBase* NeoPBase1;
    TProgressBar* PicProg1;
    TButton* BtUser;
    TButton* BtSystem;
    TButton* BtCancel;
    TStatusBar* Status1;
    TTimer* SnapTimer;
    TThemeMaker Maker;

    void BtUserClick(TObject* sender);
    void BtCancelClick(TObject* sender);
    // The picture view over the browser, or the browser.
    void ShowPictureView(bool on);
    void SnapTimerTimer(TObject* sender);
    void EdComboChange(TObject* sender);
    void FlashCompo1ResizeImage(TFlashFrame* sender, int ct, int total, const TDibBitmap* photo,
                                const TDibBitmap* thumb, bool& stop);
    void FlashCompo1FlashSaveImage(TFlashFrame* sender, int ct, int total);
    void SetStatusText(int n, const std::string& text = {});
    void CleanThemeName();
    // The user themes of the theme list, reversed.
    std::vector<std::string> ListUserThemes() const;

protected:
    bool CloseQuery() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    std::string Text(int n) const;
    void Layout();
    TThemeSource FSource;
    bool FCloseAfterSnap = false;
    bool FRememberedResize = true;
};
