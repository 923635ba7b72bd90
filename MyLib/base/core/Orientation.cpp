/*
 * Converts picture orientations between a code, a short text and a 2x2 matrix, and joins two of
 * them by multiplying matrices. The two tables share one index, code minus 1, so their rows must
 * stay in step. Composing goes from code to text to matrix, multiplies, and returns by the same
 * road.
 */
#include "base/core/Orientation.h"

namespace {
const char* const kTexts[8] = {"e", "h", "hv", "v", "vl", "l", "lv", "r"};
const TOrientMatrix kMatrices[8] = {
    {1, 0, 0, 1}, {-1, 0, 0, 1}, {-1, 0, 0, -1}, {1, 0, 0, -1},
    {0, 1, 1, 0}, {0, 1, -1, 0}, {0, -1, -1, 0}, {0, -1, 1, 0},
};
}  // namespace

int OrientTextToCode(const std::string& text) {
    for (int i = 0; i < 8; ++i)
        if (text == kTexts[i]) return i + 1;
    return 1;
}

std::string OrientCodeToText(int code) { return code >= 1 && code <= 8 ? kTexts[code - 1] : "e"; }

TOrientMatrix OrientTextToMatrix(const std::string& text) {
    for (int i = 0; i < 8; ++i)
        if (text == kTexts[i]) return kMatrices[i];
    return {};
}

std::string OrientMatrixToText(const TOrientMatrix& m) {
    std::string s = "e";
    // In each table matrix just one diagonal is non-zero, so just one of the two blocks sets the
    // text. The zero matrix matches neither and stays "e".
    if (m.m11 == -1) {
        if (m.m22 == -1) s = "hv";
        else if (m.m22 == 1) s = "h";
    } else if (m.m11 == 1) {
        if (m.m22 == -1) s = "v";
        else if (m.m22 == 1) s = "e";
    }
    if (m.m21 == -1) {
        if (m.m12 == -1) s = "lv";
        else if (m.m12 == 1) s = "l";
    } else if (m.m21 == 1) {
        if (m.m12 == -1) s = "r";
        else if (m.m12 == 1) s = "vl";
    }
    return s;
}

void MultiplyOrientMatrix(TOrientMatrix& m, const TOrientMatrix& t) {
    TOrientMatrix r{m.m11 * t.m11 + m.m12 * t.m21, m.m11 * t.m12 + m.m12 * t.m22, m.m21 * t.m11 + m.m22 * t.m21,
                    m.m21 * t.m12 + m.m22 * t.m22};
    m = r;
}

void ApplyOrientCode(TOrientMatrix& m, int code) {
    switch (code) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
        MultiplyOrientMatrix(m, kMatrices[code - 1]);
        break;
    case 5:
        // v times l is {0, 1, 1, 0}, the matrix of code 5; the other order, as under case 7, gives
        // {0, -1, -1, 0}.
        MultiplyOrientMatrix(m, kMatrices[3]);
        MultiplyOrientMatrix(m, kMatrices[5]);
        break;
    case 7:
        MultiplyOrientMatrix(m, kMatrices[5]);
        MultiplyOrientMatrix(m, kMatrices[3]);
        break;
    default:
        break;
    }
}

int ComposeOrientation(int a, int b) {
    if (a < 0 || a > 8 || b < 0 || b > 8) return 1;
    // The order counts: a = 2, b = 6 gives h times l = {0, -1, -1, 0}, code 7, while a = 6, b = 2
    // gives code 5. Code 0 changes nothing on either side.
    TOrientMatrix m = OrientTextToMatrix(OrientCodeToText(a));
    ApplyOrientCode(m, b);
    return OrientTextToCode(OrientMatrixToText(m));
}

int ExifToOrientCode(int exif) {
    switch (exif) {
    case 1:
    case 2:
    case 3:
    case 4:
        return exif;
    case 5:
        return 7;
    case 6:
        return 8;
    case 7:
        return 5;
    case 8:
        return 6;
    default:
        return 1;
    }
}
