// The main window's state its parts read, the language and skin of the program's forms, and
// the settings taken into the controls and stored from them.
#include "app/NeoTovParts.h"

#include <cstdio>

#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/ProjectCommands.h"
#include "app/PublishPage.h"
#include "app/TovSmallForms.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/qt/forms/FormTranslation.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoBlue.h"
#include "gallery/FlashFrame.h"
#include "picturelist/qt/FolderTree.h"
#include "picturelist/qt/MyPList.h"
#include "platform/services/Cursors.h"

// Keeps a reference to the window, so the parts must not outlive it.
TNeoTov::TParts::TParts(TNeoTov& window, std::vector<std::string> commandLine)
    : W(window), LangMsg(DefaultEnglishMessageLines()), FCommandLine(std::move(commandLine)) {}

// These read the state kept in FP and need it to exist. The icon scan is given up in ShutDown, so
// its pointer must not be kept beyond that.
const TDibBitmap* TNeoTov::IconScan() const { return FP->FIconScan.Bitmap; }
int TNeoTov::CurrentPage() const { return FP->FCurrentPage; }
const std::string& TNeoTov::CurrentFolder() const { return FP->FCurrentFolder; }
bool TNeoTov::FolderLocked() const { return FP->FFolderLocked; }
bool TNeoTov::ShowingFolder() const { return FP->FShowingFolder; }
bool TNeoTov::HasPendingPaths() const { return !FP->FPendingPaths.empty(); }
TTimer* TNeoTov::StartTimer() { return FP->TimerStartProc; }
TTimer* TNeoTov::CloseTimer() { return FP->TimerCloseProc; }

// Returns false without starting anything when the opened-paths setting is off or paths still wait
// to be opened. The progress range is set before the workers start, so that it fits the folder's
// picture count from the beginning.
bool TNeoTov::StartFolderPreRead() {
    if (!FSettings.Tov.PathsOpened || !FP->FPendingPaths.empty()) return false;
    FForms.FTovPreRead->MacProgress1->SetRange(0, FPhotos->FolderList().PictureCount());
    return FPhotos->FolderThumbs().List().Workers().StartPreRead();
}

void TNeoTov::ShutDown() {
    // Skipped when the settings were already saved. A failure at this point goes to the terminal
    // only, with no message box.
    if (!FP->FSettingsSaved) SaveSettings(false);
    FreeScan(FP->FIconScan);
}

void TNeoTov::SaveSettings(bool tell) {
    // Set before the write, not after it, so a failed save is not tried again by ShutDown.
    FP->FSettingsSaved = true;
    FPhotos->FolderTree()->SaveHistory(FSettings.Folders.HistShellFile);
    TTovFormSettings& form = FSettings.Form;
    // Stored first, because the work area test below reads it. The monitor is the one under the
    // window's centre: Left 100 and Width 800 give x = 500.
    form.Bounds = BoundsRect();
    // A window that fills its monitor's work area keeps the bounds stored before.
    form.CoversWorkArea =
        WindowCoversWorkArea(form.Bounds, MonitorWorkAreaAt({Left() + Width() / 2, Top() + Height() / 2}));
    form.ThumbSize = FPhotos->FolderList().ThumbRatio();
    form.PhotoLSSize = FPhotos->ProjectList().ThumbRatio();
    form.SearchDepth = FPhotos->FolderThumbs().List().Data().SearchDepth;
    form.ThumbSingleCol = FPhotos->FolderList().SingleColumn();
    form.PhotoSingleCol = FPhotos->ProjectList().SingleColumn();
    form.SavedUserPrefFile = FProjectCommands->SaveUserPrefDlg->FileName;
    form.OpenUserPrefFile = FProjectCommands->OpenUserPrefDlg->FileName;
    if (FSettings.WriteSettings()) return;
    std::fprintf(stderr, "tovarel: the settings could not be saved: %s\n", FSettings.LastError().c_str());
    if (!tell) return;
    // The files before are kept; the window closes once the user has read this.
    ShowMessageText(this, -1,
                    UILanguage() == 0
                        ? "設定を保存できませんでした。前回の設定が残ります。\r" + FSettings.LastError()
                        : "The settings could not be saved; those saved before are kept.\r" + FSettings.LastError());
}

void TNeoTov::ApplyFormLanguage(TForm* form) {
    // The program's language, set once at start: a form made after the preferences chose another
    // one speaks as the forms made before it.
    const int language = UILanguage();
    // Language 0 needs only the form's own texts; fonts and alignment are left as they are.
    if (language == 0) {
        SetFormLanguage(form, 0);
        return;
    }
    SetFormLanguage(form, static_cast<uint8_t>(language));
    SetFormFontName(form, "Courier New", 0);
    if (!FP->LangLS.empty()) ApplyLanguageList(&FP->LangLS, form);
    SetFormControlFonts(form, "Courier New", 0);
    // The main window and its folder tree take their face from the user's language, not the
    // program's. This comes after the fonts are set for the whole form, so that this face is the
    // last one given.
    if (form == this) {
        const std::string face = FSettings.UserLanguageJapanese ? "ＭＳ Ｐゴシック" : "Courier New";
        Font().SetName(face);
        FPhotos->FolderTree()->Font().SetName(face);
        FPhotos->FolderTree()->Invalidate();
    }
    // The menu bar's height follows the new face.
    form->AlignControls();
}

void TNeoTov::ApplySettings() {
    const TTovFormSettings& form = FSettings.Form;
    TMyPList& folders = FPhotos->FolderThumbs().List();
    folders.EnableSubFolderImage = FSettings.Tov.FEnableSubFolderImage;
    folders.SetSearchDepth(form.SearchDepth);
    // SaveSettings reads the depth back from Data(), so it is stored there as well as given to the
    // list.
    folders.Data().SearchDepth = form.SearchDepth;
    for (TPListThumbs* lists : {&FPhotos->FolderThumbs(), &FPhotos->ProjectThumbs()})
        lists->List().SetCaptionType(FSettings.Tov.ThumbCaption);
    // The column mode is set only when it differs, which spares the list a needless change.
    if (FPhotos->FolderList().SingleColumn() != form.ThumbSingleCol)
        FPhotos->FolderList().SetSingleColumn(form.ThumbSingleCol);
    if (FPhotos->ProjectList().SingleColumn() != form.PhotoSingleCol)
        FPhotos->ProjectList().SetSingleColumn(form.PhotoSingleCol);
    // The menus were built before the settings were read.
    if (auto* extra = dynamic_cast<TMenuItem*>(FindComponent("MnShowExtra"))) {
        // The handler reads the check mark from the item, so the mark is set first and the handler
        // then called directly.
        extra->SetChecked(form.ShowExtra);
        FP->MnShowExtraClick(extra);
    }
    FP->MnTester->SetVisible(FSettings.Tov.Debug);
}

// Shows or hides the extra commands by the sender's check mark and keeps the choice in the
// settings. Sender must be a menu item, since the cast is not checked. ApplySettings calls this as
// well, so the steps here also run when settings are taken in.
void TNeoTov::TParts::MnShowExtraClick(TObject* Sender) {
    const bool on = static_cast<TMenuItem*>(Sender)->Checked();
    W.FSettings.Form.ShowExtra = on;
    MnAdvanced->SetVisible(on);
    // Items are looked up by component name; a name that is not found is passed over.
    for (const char* name : {"MnAddAsNew", "MnAddAllAsNew"})
        if (auto* item = dynamic_cast<TMenuItem*>(W.FindComponent(name))) item->SetVisible(on);
    for (const char* name : {"MnOpenPrjPref", "MnSavePrjPref"}) W.FHost->SetMenuEnabled(name, on);
    // These three marks follow their own settings, whether the extra commands are shown or not.
    if (auto* item = dynamic_cast<TMenuItem*>(W.FindComponent("MnComSetByPrj")))
        item->SetChecked(W.FSettings.Tov.FComSetByPrj);
    if (auto* item = dynamic_cast<TMenuItem*>(W.FindComponent("MnComSetByTheme")))
        item->SetChecked(W.FSettings.Tov.FComSetByTheme);
    if (auto* item = dynamic_cast<TMenuItem*>(W.FindComponent("MnClearCache")))
        item->SetChecked(W.FSettings.Tov.FClearCache);
}

void TNeoTov::ApplySkinTo(TForm* form) { FSkins.ApplyToForm(form); }

void TNeoTov::TParts::SetBuilderDefaults() {
    // Both are replaced from the project before every build.
    TFlashHeader& header = W.FPublish->FlashFrame1().FlashHeader;
    header.ColorStage = RGBColor(45, 42, 79);
    header.ColorText = 0xF0FBFF;
}

void TNeoTov::TParts::LoadCursors() { RegisterProgramCursors(); }

void TNeoTov::TParts::LayoutPages() { W.FPhotos->Layout(); }

void TNeoTov::TParts::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
