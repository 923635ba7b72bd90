/*
 * Lets tests write expected bytes as readable text and compare them with what the library writes.
 * Hex and BitBytes turn text into bytes, Concat joins such pieces, and Written collects the output
 * of an object. ToHex turns bytes back into text, so a failed comparison shows both sides legibly.
 */
#pragma once
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "swf/BitsEngine.h"
#include "swf/SWFObjects.h"

using TBytes = std::vector<uint8_t>;

// "78 00 05" -> bytes; quoted text in '...' is taken as its characters.
inline TBytes Hex(const std::string& S) {
    TBytes out;
    for (size_t i = 0; i < S.size();) {
        if (S[i] == '\'') {
            // A quote must be closed, and bytes outside quotes need two digits each, since digits
            // are taken in pairs.
            size_t j = S.find('\'', i + 1);
            for (size_t k = i + 1; k < j; ++k) out.push_back(static_cast<uint8_t>(S[k]));
            i = j + 1;
        } else if (std::isxdigit(static_cast<unsigned char>(S[i]))) {
            out.push_back(static_cast<uint8_t>(std::stoi(S.substr(i, 2), nullptr, 16)));
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

// Bit fields written as '0'/'1' (anything else ignored), most significant first, zero padded.
inline TBytes BitBytes(const std::string& S) {
    TBytes out;
    int n = 0;
    uint8_t cur = 0;
    for (char c : S) {
        if (c != '0' && c != '1') continue;
        cur = static_cast<uint8_t>((cur << 1) | (c == '1'));
        if (++n == 8) {
            out.push_back(cur);
            n = 0;
            cur = 0;
        }
    }
    // "000001 00000" has 11 bits: the first eight give 04, and the last three are moved to the top
    // of a second byte, 00.
    if (n) out.push_back(static_cast<uint8_t>(cur << (8 - n)));
    return out;
}

inline std::string ToHex(const TBytes& B) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < B.size(); ++i) {
        if (i) s += ' ';
        s += d[B[i] >> 4];
        s += d[B[i] & 15];
    }
    return s;
}

inline TBytes Concat(std::initializer_list<TBytes> Parts) {
    TBytes out;
    for (auto& p : Parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Bytes an object writes through its WriteToStream.
inline TBytes Written(TBasedSWFObject& Obj) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    Obj.WriteToStream(be);
    // Without this, bits that do not fill a whole byte would be missing from the result.
    be.FlushLastByte();
    return ms.Bytes();
}
