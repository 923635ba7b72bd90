/*
 * Converts a text character by character through two alphabets paired by position, with one
 * routine serving both directions and the alphabets merely changing places.
 */
#include "controls/core/AngoCipher.h"

#include <algorithm>

std::string_view TAngoCipher::PlainAlphabet() {
    return " !\"#$%&'()*+,-./"
           "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
           "abcdefghijklmnopqrstuvwxyz{|}~";
}

// A fixed permutation of the plain alphabet; stored values depend on it, so it
// never changes.
std::string_view TAngoCipher::ScrambledAlphabet() {
    return "?FEJzp]o#GVYLm6P$Sdx-}IO3ibnDeWtq8M5+Zav^4h2(X%g`{HU "
           "!*[K\";BfTA@.)<>w_:1rlu|C&=Qj\\NR~9s'7k/0,yc";
}

bool TAngoCipher::IsPlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsPlainChar(c); });
}

std::string TAngoCipher::Convert(std::string_view text, std::string_view from, std::string_view to) {
    // An empty result can mean empty input or a failure, and only this field tells them apart, so
    // it must not keep an older character.
    FStop.clear();
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const size_t i = from.find(c);
        if (i == std::string_view::npos) {
            FStop.assign(1, c);
            return {};
        }
        // Relies on both alphabets having the same length, as the index found in one is used in
        // the other.
        out += to[i];
    }
    return out;
}

std::string TAngoCipher::ToScrambled(std::string_view plain) {
    return Convert(plain, PlainAlphabet(), ScrambledAlphabet());
}

std::string TAngoCipher::ToPlain(std::string_view scrambled) {
    return Convert(scrambled, ScrambledAlphabet(), PlainAlphabet());
}
