/*
 * Runs a batch over a list of themes in small steps, each started by a timer, so the window stays
 * usable between them. Regen decides what comes next, and Follow turns its answer into one running
 * timer: FlashTimer1 leads to UpdateNextTheme, CopyTimer1 to SaveMadeTheme. The work outside this
 * window goes through the callbacks in FHost, and each of them may be unset. MnMakeListClick fills
 * Regen.Themes and LogLS1 in the same order, so one index means the same theme in both.
 */
#include "app/MyDebug.h"

#include "app/DialogControls.h"

#include <QApplication>
#include <QMenuBar>

TMyDebug::TMyDebug(TComponent* owner) : TForm(owner) {
    SetName("MyDebug");
    SetCaption("MyDebug");
    SetBounds(0, 0, 560, 460);
    MyPBase1 = PlaceControl<TMyPBase>(this, this, "MyPBase1");
    LbNote = PlaceControl<TLabel>(this, this, "LbNote");
    LbNote->SetCaption("Prefだけ更新する時は、ツール->Prefのみ更新をチェック");
    LogLS1 = PlaceControl<TLogLS>(this, this, "LogLS1");
    Prog1 = PlaceControl<TProgressBar>(this, this, "Prog1");
    BtStop = PlaceControl<TButton>(this, this, "BtStop");
    BtStop->SetCaption("中断");

    Menu = new TMainMenu(this);
    MnFile = AddItem(&Menu->Items(), "MnFile", "ファイル");
    MnClear = AddItem(MnFile, "MnClear", "クリア");
    MnShowExplorer = AddItem(MnFile, "MnShowExplorer", "ファイルマネージャに表示");
    MnTool = AddItem(&Menu->Items(), "MnTool", "ツール");
    MnPrefOnly = AddItem(MnTool, "MnPrefOnly", "Prefのみ更新モード");
    // The check mark flips by itself on a click; MnPrefOnlyClick only reads it.
    MnPrefOnly->SetAutoCheck(true);
    MnAutoTheme = AddItem(MnTool, "MnAutoTheme", "テーマ自動更新開始");
    Album1 = AddItem(MnTool, "Album1", "PhotoLS のAlbum名");
    MnGetThumb = AddItem(MnTool, "MnGetThumb", "MacThumb情報");
    Cache1 = AddItem(MnTool, "Cache1", "Cache表示");
    MnMakeList = AddItem(MnTool, "MnMakeList", "テーマ一覧作成");
    MnUpdateOne = AddItem(MnTool, "MnUpdateOne", "選択テーマを更新する");
    Menu->AttachTo(this);

    FlashTimer1 = new TTimer(this);
    FlashTimer1->SetEnabled(false);
    FlashTimer1->SetInterval(TThemeRegen::FlashInterval);
    CopyTimer1 = new TTimer(this);
    CopyTimer1->SetEnabled(false);
    CopyTimer1->SetInterval(TThemeRegen::CopyInterval);

    // These callbacks look into FHost when they are called, not now, so SetHost may come after the
    // constructor.
    Regen.OnSelectTheme = [this](int i) {
        LogLS1->SetItemIndex(i);
        Prog1->SetPosition(i);
        if (FHost.SelectTheme) FHost.SelectTheme(i);
    };
    // Without a host handler the answer is false, the same as a failed write.
    Regen.OnWritePref = [this](const std::string& movie) { return FHost.WritePref && FHost.WritePref(movie); };
    Regen.OnBuild = [this](const std::string& movie) {
        // Events that wait are handled before and after the build, so the selection and progress
        // set earlier can be painted.
        QApplication::processEvents();
        if (FHost.Build) FHost.Build(movie);
        QApplication::processEvents();
    };
    Regen.OnSaveAsTheme = [this] {
        if (FHost.SaveAsTheme) FHost.SaveAsTheme();
    };

    FlashTimer1->OnTimer = [this](TObject* s) { FlashTimer1Timer(s); };
    CopyTimer1->OnTimer = [this](TObject* s) { CopyTimer1Timer(s); };
    BtStop->OnClick = [this](TObject* s) { BtStopClick(s); };
    MnClear->OnClick = [this](TObject* s) { MnClearClick(s); };
    MnShowExplorer->OnClick = [this](TObject* s) { MnShowExplorerClick(s); };
    MnPrefOnly->OnClick = [this](TObject* s) { MnPrefOnlyClick(s); };
    MnAutoTheme->OnClick = [this](TObject* s) { MnAutoThemeClick(s); };
    MnUpdateOne->OnClick = [this](TObject* s) { MnUpdateOneClick(s); };
    MnMakeList->OnClick = [this](TObject* s) { MnMakeListClick(s); };
    Album1->OnClick = [this](TObject* s) { Album1Click(s); };
    MnGetThumb->OnClick = [this](TObject* s) { MnGetThumbClick(s); };
    Cache1->OnClick = [this](TObject* s) { Cache1Click(s); };
    Layout();
}

void TMyDebug::FlashTimer1Timer(TObject*) {
    // Both timers go off before the step runs. A step that handles events, as OnBuild does, would
    // otherwise let a timer fire again inside it.
    FlashTimer1->SetEnabled(false);
    CopyTimer1->SetEnabled(false);
    Follow(Regen.UpdateNextTheme());
}

void TMyDebug::CopyTimer1Timer(TObject*) {
    FlashTimer1->SetEnabled(false);
    CopyTimer1->SetEnabled(false);
    // A movie that shows by now is taken at once. Else the snapshot waits until the movie shows,
    // then one copy interval more: a loaded machine starts the player late, and its first frames
    // are still empty. After a minute without the movie it is taken anyway.
    constexpr int kPoll = 250, kMaxWaits = 60000 / kPoll;
    // A host without MovieShown counts as showing, so the snapshot is then taken on the first
    // tick.
    const bool shows = !FHost.MovieShown || FHost.MovieShown();
    // Example: the movie is missing on ticks 1 to 3, so FSnapshotWaits reaches 3. Tick 4 sees it
    // with FSeenMovie still false and waits once more, for CopyInterval. Tick 5 sees it again and
    // goes on to the snapshot. The limit is 60000 / 250 = 240 waits.
    const bool waitMore = shows ? FSnapshotWaits > 0 && !FSeenMovie : FSnapshotWaits < kMaxWaits;
    if (waitMore) {
        ++FSnapshotWaits;
        FSeenMovie = shows;
        CopyTimer1->SetInterval(shows ? TThemeRegen::CopyInterval : kPoll);
        CopyTimer1->SetEnabled(true);
        return;
    }
    // The count, the flag and the interval go back to their start values, or the next theme would
    // begin with this one's waits.
    FSnapshotWaits = 0;
    FSeenMovie = false;
    CopyTimer1->SetInterval(TThemeRegen::CopyInterval);
    Follow(Regen.SaveMadeTheme());
}

void TMyDebug::BtStopClick(TObject*) { Regen.Stop(); }

void TMyDebug::MnClearClick(TObject*) { LogLS1->Items().Clear(); }

void TMyDebug::MnShowExplorerClick(TObject*) {
    // The index is -1 when no line is selected.
    const int i = LogLS1->ItemIndex();
    if (i >= 0 && FHost.ShowInExplorer) FHost.ShowInExplorer(LogLS1->Items().Strings(i));
}

void TMyDebug::ShowListInfo(bool project) {
    if (!FHost.ListInfo) return;
    // The lines are added below those already there, while Cache1Click empties the list first.
    for (const std::string& l : FHost.ListInfo(project)) LogLS1->AddLine("%s", l);
}

void TMyDebug::Album1Click(TObject*) { ShowListInfo(true); }

void TMyDebug::MnGetThumbClick(TObject*) { ShowListInfo(false); }

void TMyDebug::Cache1Click(TObject*) {
    LogLS1->Items().Clear();
    if (!FHost.CacheInfo) return;
    for (const std::string& l : FHost.CacheInfo()) LogLS1->AddLine("PhotoLS %s", l);
}

TMyDebug::~TMyDebug() = default;

TMenuItem* TMyDebug::AddItem(TMenuItem* parent, const char* name, const char* caption) {
    auto* item = new TMenuItem(this);
    item->SetName(name);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

// Places the controls from the form's current size, below the menu bar. Example: at 560 by 460
// with no bar, the list starts at 136 and is 460 - 136 - 30 = 294 high, so it ends at 430. The
// progress bar then runs from 436 to 452, which leaves the margin of 8.
void TMyDebug::Layout() {
    const int w = Width(), h = Height(), m = 8;
    // The bar is sized here: it had no items yet when it was put on the form.
    QMenuBar* bar = Menu ? Menu->Bar() : nullptr;
    const int top = bar ? bar->sizeHint().height() : 0;
    if (bar) {
        bar->setGeometry(0, 0, w, top);
        bar->raise();
    }
    MyPBase1->SetBounds(m, top + m, 160, 120);
    LbNote->SetBounds(176, top + m + 4, w - 184, 18);
    BtStop->SetBounds(w - 100 - m, top + 100, 100, 28);
    LogLS1->SetBounds(m, top + 136, w - 2 * m, h - top - 136 - 30);
    Prog1->SetBounds(m, h - 24, w - 2 * m, 16);
}

void TMyDebug::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    Layout();
}

// Only switches timers on, so callers must have switched both off before. For an answer that names
// neither timer both stay off, and the batch rests.
void TMyDebug::Follow(TRegenNext next) {
    if (next == TRegenNext::FlashTimer) FlashTimer1->SetEnabled(true);
    if (next == TRegenNext::CopyTimer) CopyTimer1->SetEnabled(true);
}

void TMyDebug::MnMakeListClick(TObject*) {
    if (FHost.PrepareThemeMode) FHost.PrepareThemeMode();
    QApplication::processEvents();
    LogLS1->Items().Clear();
    // Without a SystemThemes handler the list becomes empty and the progress maximum 0.
    Regen.Themes = FHost.SystemThemes ? FHost.SystemThemes() : std::vector<std::string>{};
    Prog1->SetMax(static_cast<int>(Regen.Themes.size()));
    for (const std::string& t : Regen.Themes) LogLS1->Items().Add(t);
}

void TMyDebug::MnPrefOnlyClick(TObject*) {
    Regen.PrefOnly = MnPrefOnly->Checked();
    FlashTimer1->SetInterval(Regen.FlashTimerInterval());
}

void TMyDebug::MnAutoThemeClick(TObject* s) {
    // Takes the mode and the timer interval from the menu item again, so that a run starts with
    // what the check mark shows.
    MnPrefOnlyClick(s);
    Regen.TestFolder = FHost.DesktopDir + "test/";
    FlashTimer1->SetEnabled(false);
    CopyTimer1->SetEnabled(false);
    Follow(Regen.Start());
}

void TMyDebug::MnUpdateOneClick(TObject*) {
    Regen.TestFolder = FHost.DesktopDir + "test/";
    FlashTimer1->SetEnabled(false);
    CopyTimer1->SetEnabled(false);
    // The selected line is the theme to rebuild; with no selection StartOne is given the -1.
    Follow(Regen.StartOne(LogLS1->ItemIndex()));
}
