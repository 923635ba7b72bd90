#pragma once
// The copy of the project and common settings into the gallery builder before a movie is made.
#include <string>
#include <vector>

#include "app/core/IniTov.h"
#include "app/core/MusicList.h"
#include "app/core/TovSettings.h"

class TFlashFrame;

// What the copy reads off the main window's controls.
struct TMovieFormValues {
    bool Japanese = false;    // the program's language
    int FadePosition = 30;    // the fade slider, 0..30
    std::string Title;        // the title edit
    TFontSpec TitleFont;      // the title edit's font
    bool TitleOn = true;      // "タイトルを表示"
    bool MaskArea = false;    // the mask check box of the theme page
    std::string CacheFolder;  // the project list's cache folder
    int ImgNum = 0;           // pictures of the project list
};

// The values the controls show for the records: the fade slider, the title edit with its font and
// switch, and the language; the mask switch, cache folder and picture count are the caller's.
TMovieFormValues ProjectFormValues(const TIniTov& tov, const TIniProject& project);

// The program's data the builder reads: the framework and page sources and the click sound in
// programFolder's "rsc/", the player files in its "emulator/".
void SetBuilderFolders(const std::string& programFolder, const TTovFormSettings& form, TFlashFrame& frame);

// Fills the builder's options from the records and the controls; the project's FadeSpeed and
// FlashTitle take the controls' values.
// The framework script and the page template come from the folders, else from the carried copies.
void SetFlashParams(const TIniTov& tov, TIniProject& project, const TMovieFormValues& form, TFlashFrame& frame);
// The checked music in list order when the music switch is on, else nothing.
std::vector<std::string> GiveMusicList(const TMusicList& music, bool useMusic);
