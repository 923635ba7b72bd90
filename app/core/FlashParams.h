#pragma once
// The copy of the project and common settings into the gallery builder before a movie is made.
#include <string>
#include <vector>

#include "app/core/IniTov.h"
#include "app/core/MusicList.h"

class TFlashFrame;

// What the copy reads off the main window's controls.
struct TMovieFormValues {
    bool Japanese = false;     // the program's language
    int FadePosition = 30;     // the fade slider, 0..30
    std::string Title;         // the title edit
    TFontSpec TitleFont;       // the title edit's font
    bool TitleOn = true;       // "タイトルを表示"
    bool MaskArea = false;     // the mask check box of the theme page
    std::string CacheFolder;   // the project list's cache folder
    int ImgNum = 0;            // pictures of the project list
};

// Fills the builder's options from the records and the controls; the project's FadeSpeed and
// FlashTitle take the controls' values.
void SetFlashParams(const TIniTov& tov, TIniProject& project, const TMovieFormValues& form, TFlashFrame& frame);
// The checked music in list order when the music switch is on, else nothing.
std::vector<std::string> GiveMusicList(const TMusicList& music, bool useMusic);
