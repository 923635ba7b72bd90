// The main window's menu tree and the handlers of its entries.
#include "app/NeoTovParts.h"
#include "app/PhotoPage.h"
#include "app/ProjectCommands.h"
#include "app/PublishPage.h"
#include "app/ThemePage.h"
#include "app/TovListWindows.h"
#include "app/TovUpdate.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"

// Builds the whole tree through TPageHost::AddItem, which takes parent, component name, caption,
// shortcut and click handler. The handlers reach FForms, FProjectCommands and FP at the click, so
// those objects may be made after the menu, but FP and FHost must exist now. Entries with a null
// handler are sub-menu heads, separators or entries kept hidden.
void TNeoTov::BuildMenus() {
    FP->MainMenu1 = new TMainMenu(this);
    FP->MainMenu1->SetName("MainMenu1");
    TMenuItem* root = &FP->MainMenu1->Items();
    TPageHost& host = *FHost;
    // A caption of "-" is the VCL's way to ask for a separator line. Each separator still gets a
    // component name of its own.
    auto sep = [&host](TMenuItem* parent, const std::string& name) { host.AddItem(parent, name, "-", "", nullptr); };

    TMenuItem* file = host.AddItem(root, "MnFile", "ファイル(&F)", "", nullptr);
    host.AddItem(file, "MnNewProj", "新規プロジェクトを作成", "Ctrl+N",
                 [this](TObject*) { FProjectCommands->MnNewProjClick(); });
    host.AddItem(file, "MnOpenPrj", "プロジェクト一覧を開く", "Ctrl+O", [this](TObject*) {
        // The project list window may not exist, in which case the entry does nothing.
        if (FForms.FTovAlbum) FForms.FTovAlbum->Show();
    });
    host.AddItem(file, "MnSavePrj", "プロジェクトを上書き保存", "Ctrl+S",
                 [this](TObject*) { FProjectCommands->MnSavePrjClick(); });
    host.AddItem(file, "MnSavePrjAs", "名前をつけてプロジェクトを保存...", "",
                 [this](TObject*) { FProjectCommands->MnSavePrjAsClick(); });
    sep(file, "N2");
    sep(file, "N3");
    host.AddItem(file, "MnRecentPrj", "最近使用したプロジェクト", "", nullptr)->SetVisible(false);
    sep(file, "N4");
    host.AddItem(file, "MnQuit", "閉じる", "Ctrl+Q", [this](TObject*) { Close(); });

    TMenuItem* edit = host.AddItem(root, "MnEdit", "編集(&E)", "", nullptr);
    host.AddItem(edit, "MnAddAsNew", "新規プロジェクトを作成して写真を追加", "",
                 [this](TObject* s) { FP->MnAddAsNewClick(s); });
    host.AddItem(edit, "MnAddAllAsNew", "新規プロジェクトを作成して写真を全て追加", "",
                 [this](TObject* s) { FP->MnAddAllAsNewClick(s); });
    sep(edit, "N5");
    sep(edit, "N6");
    host.AddItem(edit, "MnTestEnvironment", "Flash Playerの確認", "",
                 [this](TObject* s) { FP->MnTestEnvironmentClick(s); });
    host.AddItem(edit, "MnSetting", "共通設定", "Ctrl+E", [this](TObject* s) { FP->MnSettingClick(s); });

    TMenuItem* view = host.AddItem(root, "MnView", "表示(&V)", "", nullptr);
    // The order of the rows is the page order: the row number becomes the entry's Tag, and
    // LBtPhotoClick, shared with the top bar's buttons, passes the Tag to SetPage. Ctrl+2 thus
    // gives Tag 1 and opens the theme page.
    const char* pages[][3] = {{"MnPhoto", "1,画像を選択", "Ctrl+1"},
                              {"MnTheme", "2.ひな型選択", "Ctrl+2"},
                              {"MnFlash", "3.フラッシュ作成", "Ctrl+3"}};
    for (int i = 0; i < 3; ++i)
        host.AddItem(view, pages[i][0], pages[i][1], pages[i][2], [this](TObject* s) { FP->LBtPhotoClick(s); })->Tag =
            i;
    sep(view, "N7");
    TMenuItem* extra =
        host.AddItem(view, "MnShowExtra", "高度なメニューを表示", "", [this](TObject* s) { FP->MnShowExtraClick(s); });
    // The mark flips by itself on a click, so the handler finds the new state in it. The same
    // holds for the two auto-check entries of the MnAdvanced menu.
    extra->SetAutoCheck(true);

    // Kept in FP so that the menu can still be reached after this method has returned.
    FP->MnAdvanced = host.AddItem(root, "MnAdvanced", "高度(&T)", "", nullptr);
    host.AddItem(FP->MnAdvanced, "MnComSetByPrj", "プロジェクト読込み時、共通設定も復元する", "",
                 [this](TObject* Sender) {
                     // Checked() already holds the new state here, so it is copied and not
                     // inverted.
                     FSettings.Tov.FComSetByPrj = static_cast<TMenuItem*>(Sender)->Checked();
                     // The explanation appears only when the option is switched on; switching it
                     // off is silent.
                     if (FSettings.Tov.FComSetByPrj) ShowMessageText(this, 95, "");
                 })
        ->SetAutoCheck(true);
    host.AddItem(FP->MnAdvanced, "MnComSetByTheme", "ひな型選択時、共通設定も復元する", "",
                 [this](TObject* Sender) {
                     FSettings.Tov.FComSetByTheme = static_cast<TMenuItem*>(Sender)->Checked();
                     if (FSettings.Tov.FComSetByTheme) ShowMessageText(this, 96, "");
                 })
        ->SetAutoCheck(true);
    // Unlike the two entries above, this one has no auto-check: the setting is inverted and the
    // mark then follows it. With the setting at true, a click stores false, clears the mark and
    // shows no message.
    host.AddItem(FP->MnAdvanced, "MnClearCache", "終了時に作業ファイルを削除する", "", [this](TObject* Sender) {
        FSettings.Tov.FClearCache = !FSettings.Tov.FClearCache;
        static_cast<TMenuItem*>(Sender)->SetChecked(FSettings.Tov.FClearCache);
        if (FSettings.Tov.FClearCache) ShowMessageText(this, 97, "");
    });

    FP->MnTester = host.AddItem(root, "MnTester", "試行処理", "", nullptr);
    // Each row becomes one entry without a shortcut, in this order. The handlers capture this, so
    // the table itself need not outlive the loop that adds them.
    const struct {
        const char* name;
        const char* caption;
        TNotifyEvent onClick;
    } developer[] = {
        {"MnInitShellDB", "シェルデータベースを初期化", [this](TObject* s) { FP->MnInitShellDBClick(s); }},
        {"MnDebug", "デバッグ（システムひな型一括更新)", [this](TObject* s) { FP->MnDebugClick(s); }},
        {"MnOpenPrjPref", "プロジェクト設定をファイルから読込む",
         [this](TObject*) { FProjectCommands->MnOpenPrjPrefClick(); }},
        {"MnSavePrjPref", "プロジェクト設定をファイルに書く",
         [this](TObject*) { FProjectCommands->MnSavePrjPrefClick(); }},
    };
    for (const auto& d : developer) host.AddItem(FP->MnTester, d.name, d.caption, "", d.onClick);
    // The step behind this entry belongs to the update check, so FUpdateCheck must have been made
    // before it is used.
    host.AddItem(FP->MnTester, "MnTest", "テスト", "Ctrl+Alt+Z",
                 [this](TObject* s) { FForms.FUpdateCheck->MnTestClick(s); });
    // Entries of the menu without a step of their own: kept, never shown.
    for (const char* name : {"MnTest1", "MC1", "MnMenuNo", "MnShowOrg", "MnSetStdPrjPref", "MnRestorePrjtd"})
        host.AddItem(FP->MnTester, name, name, "", nullptr)->SetVisible(false);
    // These two were added from the table above, which kept no pointers, so they are found again
    // by component name. A name that is not found gives a null cast and is passed over. Renaming a
    // row in the table means renaming it here too.
    for (const char* name : {"MnOpenPrjPref", "MnSavePrjPref"})
        if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetVisible(false);

    TMenuItem* help = host.AddItem(root, "MnHelpMenu", "ヘルプ(&H)", "", nullptr);
    // The page name is appended directly, so HelpFolder must end with a delimiter; the F1 entry
    // below relies on the same.
    host.AddItem(help, "MnHelpIndex", "ヘルプ目次", "",
                 [this](TObject*) { FHost->ShellOpenFile(FSettings.Folders.HelpFolder + "index.html"); });
    host.AddItem(help, "MnHelp", "ヘルプ", "F1", [this](TObject*) {
        // The help page of the current page.
        const char* pages[] = {"1photo.html", "2theme.html", "3publish.html"};
        // FCurrentPage indexes the array without a check and must stay within 0 to 2. On the theme
        // page, number 1, F1 opens "2theme.html".
        FHost->ShellOpenFile(FSettings.Folders.HelpFolder + pages[FP->FCurrentPage]);
    });
    sep(help, "N8");
    host.AddItem(help, "MnProduct", "製品サイトを表示", "",
                 [this](TObject*) { FHost->ShellOpenFile(GetMessageText(2)); });
    host.AddItem(help, "MnCheckNewVersion", "最新版を確認", "",
                 [this](TObject* s) { FForms.FUpdateCheck->MnCheckNewVersionClick(s); });
    host.AddItem(help, "MnMail", "お問い合わせ(メール）", "",
                 [this](TObject*) { FHost->ShellOpenFile(GetMessageText(49)); });
    host.AddItem(help, "MnForum", "お問い合わせ(フォーラム)", "", nullptr)->SetVisible(false);
    sep(help, "N9");
    host.AddItem(help, "MnAbout", "バージョン情報...", "", [this](TObject*) { ShowAboutBox(); });

    // The menu is attached once the tree is complete; what follows only sets marks and visibility.
    FP->MainMenu1->AttachTo(this);

    const bool showExtra = FSettings.Form.ShowExtra;
    // The mark is set first because MnShowExtraClick is called directly with this entry as Sender:
    // no real click takes place, so auto-check does not flip the mark.
    extra->SetChecked(showExtra);
    FP->MnShowExtraClick(extra);
    // Comes after MnShowExtraClick so that the Debug setting has the last word on this menu. It is
    // read once here, when the menu is built.
    FP->MnTester->SetVisible(FSettings.Tov.Debug);
}
