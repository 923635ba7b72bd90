#pragma once
// The two 16 x 16 type icons of the font name list ("TrueTypeIcon", "DeviceTypeIcon"). They are drawn
// by XOR: black leaves the row as it is, and every other pixel holds its colour on a white row
// inverted, so that the icon shows in that colour on white and stays visible on the highlight.
#include <vector>

#include "SkinArt.h"

std::vector<TSkinPicture> DrawFontTypeIcons();
