#pragma once
// The size of the shooting date stamped into a picture.

// Point size of the date for the picture's smaller side.
int DateStampFontSize(int smallerSide);
// Both sides must exceed 200 pixels for a date.
inline bool DateStampFits(int width, int height) { return width > 200 && height > 200; }
// The inner shadow needs both sides of at least 80 pixels.
inline bool InnerShadowFits(int width, int height) { return width >= 80 && height >= 80; }
