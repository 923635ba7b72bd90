/*
 * Steps through the theme list, one theme per timer tick. Start or StartOne sets the position and
 * the number of themes to do, then runs the first step at once; each step answers which timer the
 * window should start next. A full build goes from UpdateNextTheme over the copy timer to
 * SaveMadeTheme and back, while PrefOnly stays on the flash timer.
 */
#include "gallery/ThemeRegen.h"

#include <algorithm>
#include <filesystem>

#include "base/core/Paths.h"
#include "gallery/GalleryPage.h"

namespace fs = std::filesystem;

TRegenNext TThemeRegen::Start() {
    FStopped = false;
    FNext = 0;
    FToDo = static_cast<int>(Themes.size());
    return UpdateNextTheme();
}

TRegenNext TThemeRegen::StartOne(int index) {
    if (index < 0 || index >= static_cast<int>(Themes.size())) return TRegenNext::None;
    FStopped = false;
    FNext = index;
    FToDo = 1;
    return UpdateNextTheme();
}

std::string TThemeRegen::TestMovie(int index) const {
    std::string base, ext;
    SplitFileName(Themes[index], base, ext);
    return IncludeTrailingPathDelimiter(TestFolder) + base + ".swf";
}

TRegenNext TThemeRegen::UpdateNextTheme() {
    if (FStopped) return TRegenNext::None;
    // After StartOne on the last theme FNext is one past the end; it wraps here, before the count
    // below ends the batch.
    if (FNext >= static_cast<int>(Themes.size())) FNext = 0;
    // FToDo counts the themes left. With three themes it goes 2, 1, 0 for the steps that work, and
    // the fourth call reaches -1 and stops.
    if (--FToDo < 0 || Themes.empty()) {
        FStopped = true;
        return TRegenNext::None;
    }
    if (OnSelectTheme) OnSelectTheme(FNext);
    ForceFolder(TestFolder);
    const std::string movie = TestMovie(FNext);
    if (PrefOnly) {
        if (OnWritePref) OnWritePref(movie);
    } else if (OnBuild) {
        OnBuild(movie);
    }
    ++FNext;
    // The build lets events through, so Stop may have been called meanwhile.
    if (FStopped) return TRegenNext::None;
    return PrefOnly ? TRegenNext::FlashTimer : TRegenNext::CopyTimer;
}

TRegenNext TThemeRegen::SaveMadeTheme() {
    if (OnSaveAsTheme) OnSaveAsTheme();
    return FStopped ? TRegenNext::None : TRegenNext::FlashTimer;
}

std::vector<std::string> ListFolderThemes(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const fs::path& p = e.path();
        if (p.extension() != ".swf" || !e.is_regular_file(ec)) continue;
        if (fs::is_regular_file(ChangeExt(p.string(), ".pref"), ec)) names.push_back(p.filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
