#pragma once
// A movie title that reads on its stage: the standard title font keeps its face, size and style,
// and takes another colour only where its own would not stand out from the stage.
#include <string>

#include "imaging/core/Colors.h"

// The contrast of two colours as the ratio of their relative luminances (lighter + 0.05 over
// darker + 0.05): 1 for equal colours, 21 for black and white.
double ContrastRatio(TColor a, TColor b);

// Below this ratio a title does not read on its stage.
inline constexpr double kReadableContrast = 3.0;

// standard: the standard title font (font text); theme: the title font a theme asks for, or empty.
// The standard font when its colour reads on stage; else with the theme's colour when that reads;
// else with black or white, whichever stands out more.
std::string ReadableTitleFont(const std::string& standard, const std::string& theme, TColor stage);
