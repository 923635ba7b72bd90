#pragma once
#include <cstdint>
#include <string>

// Orientation codes 1..8: "e", "h", "hv", "v", "vl", "l", "lv", "r".
struct TOrientMatrix {
    int32_t m11 = 0, m12 = 0, m21 = 0, m22 = 0;
    bool operator==(const TOrientMatrix&) const = default;
};

int OrientTextToCode(const std::string& text);  // exact; anything else gives 1
std::string OrientCodeToText(int code);         // outside 1..8 gives "e"
// Orientation of a picture with orientation a after transformation b; outside 0..8 gives 1.
int ComposeOrientation(int a, int b);
// EXIF orientation value to code: 6 and 8 exchange, so do 5 and 7 (code 5 is the transverse,
// code 7 the transpose); other values outside 1..8 give 1. Its own inverse.
int ExifToOrientCode(int exif);

TOrientMatrix OrientTextToMatrix(const std::string& text);  // unknown text: the zero matrix
std::string OrientMatrixToText(const TOrientMatrix& m);
void MultiplyOrientMatrix(TOrientMatrix& m, const TOrientMatrix& t);  // m := m x t
void ApplyOrientCode(TOrientMatrix& m, int code);
