#pragma once
// The theme maker's work: the project's gallery built once more as a theme into
// the user theme folder, its settings written beside it, and the snapshot taken
// from the playing movie. The window fills the hooks, drives the snapshot ticks
// from its timer and says when the movie has started.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gallery/FlashFrame.h"

class TDibBitmap;

// Messages of the theme maker (the program's numbered table).
enum : int {
    msgThemeFromProject = 62,
    msgThemeMaking = 63,
    msgThemeAdded = 64,
    msgThemeFailed = 65,
    msgThemeExists = 66,
};

// What a snapshot tick did. NotSaved: no picture could be taken or saved; the
// theme is kept and listed all the same.
enum class TSnapResult { Waiting, Added, NotSaved };

class TThemeMaker {
public:
    TThemeMaker();

    // The builder of the themes; its options are set afresh by every MakeTheme.
    TFlashFrame FlashCompo1;

    // Copies the project and common settings into the builder, as for a normal
    // build.
    std::function<void(TFlashFrame&)> OnSetFlashParams;
    // Puts the theme's description into the project settings.
    std::function<void(const std::string& description)> OnSetDescription;
    // Writes the theme-mode settings file for the movie; false when it cannot be
    // written.
    std::function<bool(const std::string& movie)> OnWritePref;
    // Shows the movie in the browser.
    std::function<void(const std::string& movie)> OnShowSample;
    // The picture of the playing movie; null when none can be taken.
    std::function<std::unique_ptr<TDibBitmap>()> OnSnapshot;
    // Adds the theme of this snapshot file to the theme list.
    std::function<void(const std::string& snapshot)> OnAddTheme;
    std::function<void(int message)> OnStatus;
    // The resize pass is over: the pictures make way for the movie.
    std::function<void()> OnResized;
    // The snapshot taken, as it is saved.
    std::function<void(const TDibBitmap& snapshot)> OnSnapshotTaken;

    // Taken from the main builder and the settings before each use.
    std::vector<std::string> ActionScript;
    std::string RscFolder, SecurityFile, ClassPath;
    bool AddTrustEntry = false;
    int SnapWidth = 600, SnapHeight = 450, SnapQuality = 60;

    // Ticks of the snapshot timer from the movie's first frame to taking its
    // picture: its first transition has run by then.
    static constexpr int SnapTicks = 4;
    // Ticks a movie that never reports its first frame is waited for, and ticks a movie that
    // shows only a plain picture (its loading screen) is waited for after that.
    static constexpr int StartTicks = 30;
    // A picture of fewer colours than this is a loading screen or an empty stage.
    static constexpr int PlainColours = 24;
    static bool LooksPlain(const TDibBitmap& picture);

    // listName when no movie of that base name is in folder, else listName + "_"
    // + the smallest free n >= 1.
    static std::string FreeThemeName(const std::string& folder, const std::string& listName);
    // The text as a theme base name: folder and extension dropped, made a safe
    // file name.
    static std::string CleanThemeName(const std::string& text);
    // folder + name + ".swf".
    static std::string ThemeMovieFile(const std::string& folder, const std::string& name);

    // Builds the theme movie file from the project list (pictures and music
    // inside the movie when embed). Refused (false, nothing done) while another
    // theme is being made.
    bool MakeTheme(const std::string& file, bool embed, TPIOTBL* list, bool forceResize,
                   const std::string& description);
    // Starts the snapshot count when the movie exists.
    bool ShowThemeSample(const std::string& file);
    // The shown movie has drawn its first frame: the snapshot ticks count from here.
    void MovieStarted();
    bool MovieHasStarted() const { return FStarted; }
    // One tick of the snapshot timer.
    TSnapResult SnapTimerTimer();

    // The user gives the theme up. A running resize pass stops at once and what
    // it wrote goes; a theme waiting for its snapshot goes at once. Nothing of an
    // earlier theme of that name is touched before the new movie replaced it.
    void Cancel();
    bool Cancelled() const { return FCancelled; }
    // The movie, its settings, page and snapshot of one theme removed.
    static void RemoveThemeFiles(const std::string& movie);
    // From a build's start to its snapshot, or its failure.
    bool Working() const { return FBuilding || FSnapPending; }
    bool CanClose() const { return !FlashCompo1.Busy && !FBuilding; }
    int SnapCounter() const { return FSnapCounter; }
    const std::string& SnapshotFile() const { return FSnapshotFile; }

private:
    void Status(int message) const;
    bool FBuilding = false;
    bool FSnapPending = false;
    bool FCancelled = false;
    bool FStarted = false;
    int FSnapCounter = 0, FStartCounter = 0, FPlainCounter = 0;
    std::string FSnapshotFile;
};
