/*
 * Runs the dialog that makes a theme out of the open project. PrepareTheme fills the form and the
 * maker from a TThemeSource, and BtUserClick starts Maker.MakeTheme, which reports back through
 * the callbacks set in the constructor. Once the maker has a sample movie, the browser plays it
 * and a one-second timer asks the maker for progress until the snapshot is settled. The picture
 * view and the browser share one place in the panel, and ShowPictureView decides which is seen.
 * Closing passes through CloseQuery, where the maker can hold the window open.
 */
#include "app/TovTheme.h"

#include "app/DialogControls.h"

#include <QApplication>
#include <algorithm>

#include "app/core/TovSettings.h"
#include "base/core/Format.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/Resample.h"
#include "pictureview/qt/NeoPBase.h"
#include "platform/web/WebView.h"

TTovTheme::TTovTheme(TComponent* owner) : TForm(owner) {
    SetName("TovTheme");
    SetCaption("ひな形の作成");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 640, 560);
    SetPosition(poScreenCenter);
    LbPrompt = PlaceControl<TLabel>(this, this, "LbPrompt");
    LbPrompt->SetCaption("現在のプロジェクトからひな形を作成しますか？");
    LbName = PlaceControl<TLabel>(this, this, "LbName");
    LbName->SetCaption("ひな型の名前");
    EdTheme = PlaceControl<TEdit>(this, this, "EdTheme");
    EdCombo = PlaceControl<TComboBox>(this, this, "EdCombo");
    EdCombo->SetHint("既存のユーザ作成ひな型がリストされています（先頭は除く)。");
    LbDescription = PlaceControl<TLabel>(this, this, "LbDescription");
    LbDescription->SetCaption("説明");
    EdDescription = PlaceControl<TEdit>(this, this, "EdDescription");
    EdDescription->SetHint("ひな型選択時に、一番下のステータス行にこの説明文が表示されます。");
    LbHelp = PlaceControl<TLabel>(this, this, "LbHelp");
    LbHelp->SetCaption("Help");
    LbHelp->SetHint("ヘルプを表示");
    LbHelp->Font().SetColor(clBlue);
    ChResize = PlaceControl<TCheckBox>(this, this, "ChResize");
    ChResize->SetCaption("新規に画像をリサイズする");
    ChResize->SetChecked(true);
    ChResize->SetHint(
        "通常はチェックしますが、このプロジェクトでFlash作成した直"
        "後ならOFFにしてOKです。");
    PnlWWWFlash = PlaceControl<TPanel>(this, this, "PnlWWWFlash");
    PnlWWWFlash->SetBevelOuter(bvLowered);
    WWWSample = new TWebView(PnlWWWFlash);
    WWWSample->setObjectName("WWWSample");
    NeoPBase1 = PlaceControl<TNeoPBase>(this, PnlWWWFlash, "NeoPBase1");
    NeoPBase1->SetColor(clWhite);
    PicProg1 = PlaceControl<TProgressBar>(this, this, "PicProg1");
    BtUser = PlaceControl<TButton>(this, this, "BtUser");
    BtUser->SetCaption("はい");
    BtSystem = PlaceControl<TButton>(this, this, "BtSystem");
    BtSystem->SetCaption("システムテーマとして作成");
    BtCancel = PlaceControl<TButton>(this, this, "BtCancel");
    BtCancel->SetCaption("キャンセル");
    Status1 = PlaceControl<TStatusBar>(this, this, "Status1");
    Status1->Panels().push_back(TStatusPanel{"", 600});
    Status1->SetAlign(alBottom);
    SnapTimer = new TTimer(this);
    SnapTimer->SetName("SnapTimer");
    SnapTimer->SetEnabled(false);
    SnapTimer->SetInterval(1000);

    EdCombo->OnChange = [this](TObject* s) { EdComboChange(s); };
    BtUser->OnClick = [this](TObject* s) { BtUserClick(s); };
    // Both buttons share one handler, which tells them apart by the sender.
    BtSystem->OnClick = [this](TObject* s) { BtUserClick(s); };
    BtCancel->OnClick = [this](TObject* s) { BtCancelClick(s); };
    SnapTimer->OnTimer = [this](TObject* s) { SnapTimerTimer(s); };
    LbHelp->OnClick = [this](TObject*) {
        if (FSource.OpenHelp) FSource.OpenHelp(FSource.HelpDir + "jump/gousertheme.html");
    };

    TFlashFrame& f = Maker.FlashCompo1;
    // Keeps the window alive during the pass. It also means that clicks on Cancel or on the make
    // buttons can arrive while BtUserClick is still inside MakeTheme.
    f.OnProcessMessages = [] { QApplication::processEvents(); };
    f.OnResizeImage = [this](TFlashFrame* sender, int ct, int total, const TDibBitmap* photo, const TDibBitmap* thumb,
                             bool& stop) { FlashCompo1ResizeImage(sender, ct, total, photo, thumb, stop); };
    f.OnFlashSaveImage = [this](TFlashFrame* sender, int ct, int total) {
        FlashCompo1FlashSaveImage(sender, ct, total);
    };
    // The bar changes its meaning here, from pictures done to snapshot ticks, so it goes back to 0
    // and gets a new maximum before the timer starts.
    Maker.OnShowSample = [this](const std::string& movie) {
        PicProg1->SetPosition(0);
        WWWSample->Navigate(movie);
        PicProg1->SetMax(TThemeMaker::SnapTicks);
        SnapTimer->SetEnabled(true);
    };
    // The snapshot ticks count from the movie's first frame.
    WWWSample->OnMovieStarted = [this](const std::string&) { Maker.MovieStarted(); };
    Maker.OnSnapshot = [this] { return SnapshotPanel(*WWWSample, Maker.SnapWidth, Maker.SnapHeight); };
    // Takes the picture view away, so that the browser beneath can show the sample movie.
    Maker.OnResized = [this] { ShowPictureView(false); };
    Maker.OnSnapshotTaken = [this](const TDibBitmap& shot) {
        NeoPBase1->AssignBitmap(&shot);
        ShowPictureView(true);
    };
    Maker.OnStatus = [this](int n) { SetStatusText(n); };
    Layout();
}

TTovTheme::~TTovTheme() {
    // Before the maker its reports reach.
    delete WWWSample;
}

std::unique_ptr<TDibBitmap> SnapshotPanel(TWebView& view, int width, int height) {
    std::unique_ptr<TDibBitmap> shot = view.Snapshot();
    // The trim below takes 4 pixels off the width and the height, so a shot of 4 or less would
    // leave nothing.
    if (!shot || shot->Width() <= 4 || shot->Height() <= 4) return nullptr;
    // A 404 x 304 shot is cut to the rectangle from (2, 2) to (402, 302), which leaves 400 x 300
    // for the fitting.
    const std::unique_ptr<TDibBitmap> inner =
        CopyBitmapRectToNew(shot.get(), TRect{2, 2, shot->Width() - 2, shot->Height() - 2});
    return inner ? FitBitmapToBox(inner.get(), width, height, true) : nullptr;
}

// Keeps the hidden name edit in step with the combo that covers it.
void TTovTheme::EdComboChange(TObject*) { EdTheme->SetText(EdCombo->Text()); }

void TTovTheme::FlashCompo1ResizeImage(TFlashFrame*, int ct, int total, const TDibBitmap* photo, const TDibBitmap*,
                                       bool&) {
    // Counting starts at 1, so the first report sets up the bar and brings the picture view
    // forward.
    if (ct == 1) {
        PicProg1->SetMax(total);
        ShowPictureView(true);
    }
    if (photo) NeoPBase1->AssignBitmap(photo);
    // Lets the new photo be painted before the pass goes on.
    QApplication::processEvents();
    PicProg1->SetPosition(ct);
}

void TTovTheme::ShowPictureView(bool on) {
    NeoPBase1->SetVisible(on);
    WWWSample->setVisible(!on);
    // Both views have the same bounds in the panel, so the picture view is also raised above the
    // browser.
    if (on) NeoPBase1->Widget()->raise();
}

void TTovTheme::FlashCompo1FlashSaveImage(TFlashFrame*, int ct, int total) {
    if (ct == 1) PicProg1->SetMax(total);
    PicProg1->SetPosition(ct);
}

std::string TTovTheme::Text(int n) const { return Messages().GetMessageText(n); }

// Places the controls from the current size; the constructor calls it once and resizeEvent after
// that.
void TTovTheme::Layout() {
    const int w = Width(), m = 12;
    LbPrompt->SetBounds(m, m, w - 2 * m, 18);
    LbName->SetBounds(m, 42, 100, 18);
    // The combo lies exactly over the name edit; its own edit field is the one
    // typed into.
    EdTheme->SetBounds(120, 40, w - 200, 24);
    EdCombo->SetBounds(120, 40, w - 200, 24);
    EdTheme->Hide();
    LbHelp->SetBounds(w - 60, 42, 40, 18);
    LbDescription->SetBounds(m, 74, 100, 18);
    EdDescription->SetBounds(120, 72, w - 132, 24);
    ChResize->SetBounds(120, 104, w - 132, 22);
    // With a height of 560, buttonsTop is 560 - 22 - 40 = 498. The panel then runs from 134 to
    // 464, the bar from 472 to 488 and the buttons from 498 to 526.
    const int statusH = 22, buttonsTop = Height() - statusH - 40;
    PnlWWWFlash->SetBounds(m, 134, w - 2 * m, buttonsTop - 134 - 34);
    WWWSample->setGeometry(2, 2, PnlWWWFlash->Width() - 4, PnlWWWFlash->Height() - 4);
    NeoPBase1->SetBounds(2, 2, PnlWWWFlash->Width() - 4, PnlWWWFlash->Height() - 4);
    PicProg1->SetBounds(m, buttonsTop - 26, w - 2 * m, 16);
    BtSystem->SetBounds(m, buttonsTop, 200, 28);
    // With a width of 640, Cancel covers 528 to 628, level with the right margin, and the make
    // button 418 to 518.
    BtCancel->SetBounds(w - 110 - m + 10, buttonsTop, 100, 28);
    BtUser->SetBounds(w - 220 - m + 10, buttonsTop, 100, 28);
}

void TTovTheme::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    Layout();
}

// A message number of 0 or more wins over the text; callers pass -1 to show their own text, or an
// empty one to clear the line.
void TTovTheme::SetStatusText(int n, const std::string& text) { Status1->SetPanelText(0, n >= 0 ? Text(n) : text); }

std::vector<std::string> TTovTheme::ListUserThemes() const {
    std::vector<std::string> names;
    // Walks backwards, so files listed as a, b, c come out as c, b, a.
    for (auto it = FSource.ThemeList.rbegin(); it != FSource.ThemeList.rend(); ++it) {
        std::string folder, base, ext;
        SplitFilePath(*it, folder, base, ext);
        // A plain text comparison: UserThemeDir must be spelled just as SplitFilePath returns the
        // folder, closing slash included.
        if (folder == FSource.UserThemeDir) names.push_back(base);
    }
    return names;
}

void TTovTheme::PrepareTheme(const TThemeSource& source) {
    // The copy keeps the callbacks and strings for later clicks, but Settings and ProjectList are
    // still borrowed pointers and must outlive the use of the form.
    FSource = source;
    // Without a builder the maker keeps the values it already had.
    if (source.MainBuilder) {
        Maker.ActionScript = source.MainBuilder->ActionScript;
        Maker.RscFolder = source.MainBuilder->RscFolder;
        Maker.SecurityFile = source.MainBuilder->SecurityFile();
        Maker.ClassPath = source.MainBuilder->ClassPath;
    }
    if (TTovSettings* s = source.Settings) {
        Maker.SnapWidth = s->Tov.ThemeImgWd;
        Maker.SnapHeight = s->Tov.ThemeImgHt;
        Maker.SnapQuality = s->Tov.ThemeQuality;
        // The description goes straight into the project's settings, where the next PrepareTheme
        // picks it up.
        Maker.OnSetDescription = [s](const std::string& d) { s->Project.Description = d; };
        // Theme mode: the protection password stays out of a shared theme's file.
        Maker.OnWritePref = [s](const std::string& movie) { return s->WritePrefFile(movie, pmTheme); };
        BtSystem->SetVisible(s->Tov.Debug);
        EdDescription->SetText(s->Project.Description);
    } else {
        BtSystem->Hide();
    }
    Maker.OnSetFlashParams = source.SetFlashParams;
    Maker.OnAddTheme = source.AddThemeToList;
    PicProg1->SetPosition(0);
    // Lets SnapTimerTimer finish with the theme page, the message and the close; until this is
    // set, it would merely stop the timer.
    FCloseAfterSnap = true;
    // Given before Navigate, since the blank page lies in one of these folders.
    WWWSample->SetServedFolders({source.ProgramThemeDir, source.UserThemeDir});
    WWWSample->Navigate(source.ProgramThemeDir + "blank.html");
    // The project's cover until the pass shows its photos.
    if (!NeoPBase1->LoadFile(source.ListFile) && !NeoPBase1->LoadFile(source.FirstPicture))
        NeoPBase1->AssignBitmap(nullptr);
    ShowPictureView(true);
    ChResize->SetChecked(FRememberedResize);
    EdCombo->Items().Clear();
    // The first entry is a free name derived from the list's name, and the existing user themes
    // follow. Entry 0 is selected, so an existing theme is picked only by choice.
    EdCombo->Items().Add(TThemeMaker::FreeThemeName(source.UserThemeDir, source.ListName));
    for (const std::string& n : ListUserThemes()) EdCombo->Items().Add(n);
    EdCombo->SetItemIndex(0);
    // Set directly, so the name edit does not depend on the combo reporting a change made by code.
    EdTheme->SetText(EdCombo->Items().Strings(0));
    SetStatusText(-1, DFormat(Text(msgThemeFromProject), source.ListName));
}

// Reads the combo, where the user types, and leaves the cleaned name in the hidden edit, from
// which BtUserClick takes it.
void TTovTheme::CleanThemeName() { EdTheme->SetText(TThemeMaker::CleanThemeName(EdCombo->Text())); }

void TTovTheme::BtUserClick(TObject* sender) {
    // A click while a theme is being made starts nothing.
    if (Maker.Working()) return;
    CleanThemeName();
    const std::string name = EdTheme->Text();
    // Cleaning may leave nothing of the name; the form then stays open for another one.
    if (name.empty()) return;
    // Compares file names without their folders over the whole theme list, so "garden" also
    // matches a garden.jpg outside the user's folder.
    const bool exists = std::any_of(FSource.ThemeList.begin(), FSource.ThemeList.end(),
                                    [&](const std::string& f) { return GetLastPathName(f) == name + ".jpg"; });
    // A refusal returns before anything is made and leaves the form open.
    if (exists && FSource.Ask && !FSource.Ask(Text(msgThemeExists))) return;
    const std::string file = TThemeMaker::ThemeMovieFile(FSource.UserThemeDir, name);
    if (FSource.Settings) Maker.AddTrustEntry = FSource.Settings->Tov.FNoSecurityPopup;
    // The sender decides between a user theme (true) and a system theme. On success nothing more
    // happens here: the form stays open and the snapshot timer brings it to its end.
    const bool made =
        Maker.MakeTheme(file, sender == BtUser, FSource.ProjectList, ChResize->Checked(), EdDescription->Text());
    // Tested before the result, so that giving up is not reported as a failure.
    if (Maker.Cancelled()) {
        // Given up while the pass ran: it has ended, the form goes.
        SnapTimer->SetEnabled(false);
        Close();
    } else if (!made) {
        if (FSource.Say) FSource.Say(Text(msgThemeFailed));
        Close();
    }
}

void TTovTheme::BtCancelClick(TObject*) {
    Maker.Cancel();
    if (Maker.Cancelled()) {
        SnapTimer->SetEnabled(false);
        SetStatusText(-1, "");
    }
    // Close may be refused by CloseQuery while the pass still runs; BtUserClick then closes the
    // form when MakeTheme returns.
    Close();
}

void TTovTheme::SnapTimerTimer(TObject*) {
    const TSnapResult r = Maker.SnapTimerTimer();
    PicProg1->SetPosition(Maker.SnapCounter());
    // The timer keeps running while the maker waits; any other result ends the ticks.
    if (r == TSnapResult::Waiting) return;
    // A snapshot that could not be saved leaves the theme without its picture, listed all the same.
    SnapTimer->SetEnabled(false);
    if (!FCloseAfterSnap) return;
    if (FSource.ShowThemePage) FSource.ShowThemePage();
    if (FSource.Say) FSource.Say(Text(msgThemeAdded));
    Close();
}

bool TTovTheme::CloseQuery() {
    // Closing the window gives the theme up, as Cancel does.
    if (Maker.Working()) Maker.Cancel();
    // The cancel has been asked for by now, so a refusal merely delays the close until the maker
    // lets go.
    if (!Maker.CanClose()) return false;
    SnapTimer->SetEnabled(false);
    // Kept for the next PrepareTheme, also when the form is closed by cancelling.
    FRememberedResize = ChResize->Checked();
    return TForm::CloseQuery();
}
