#pragma once
// The batch that rebuilds the program's own themes: one theme per step, either
// built and saved as a theme or, in the faster mode, only its settings file
// rewritten. The window owns the timers and the log; the steps call it back
// through the hooks.
#include <functional>
#include <string>
#include <vector>

// The timer a step asks for next.
enum class TRegenNext { None, FlashTimer, CopyTimer };

class TThemeRegen {
public:
    // Intervals of the two timers, in ms.
    static constexpr int FlashInterval = 2000, PrefOnlyInterval = 100, CopyInterval = 3000;

    // The themes, as file names, in the theme list's order.
    std::vector<std::string> Themes;
    bool PrefOnly = false;

    // Selects theme i on the main window (its settings loaded) with the template
    // mode on.
    std::function<void(int index)> OnSelectTheme;
    // Writes the theme-mode settings file for the movie.
    std::function<bool(const std::string& movie)> OnWritePref;
    // Runs the main window's build of movie, events let through before and after.
    std::function<void(const std::string& movie)> OnBuild;
    // Saves the made movie as a theme (settings file and snapshot beside it).
    std::function<void()> OnSaveAsTheme;

    // Where the test movies go (created on the first step), with "/".
    std::string TestFolder;

    int FlashTimerInterval() const { return PrefOnly ? PrefOnlyInterval : FlashInterval; }
    // The batch over every theme.
    TRegenNext Start();
    // The batch over theme index alone.
    TRegenNext StartOne(int index);
    void Stop() { FStopped = true; }
    // One theme (the flash timer's tick).
    TRegenNext UpdateNextTheme();
    // The copy timer's tick: the built movie saved as a theme.
    TRegenNext SaveMadeTheme();

    bool Stopped() const { return FStopped; }
    int Next() const { return FNext; }
    // The test movie of theme i: the test folder + its base name + ".swf".
    std::string TestMovie(int index) const;

private:
    bool FStopped = true;
    int FNext = 0;
    int FToDo = 0;
};

// The theme file names a theme folder holds: every ".swf" that has its ".pref",
// in name order.
std::vector<std::string> ListFolderThemes(const std::string& folder);
