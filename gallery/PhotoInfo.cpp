/*
 * Writes and reads the records of "PhotoInfo.txt" as text. MakePhotoInfoLine escapes the values
 * and joins them; SplitPhotoInfoLine cuts a line again but leaves the fields escaped, so a caller
 * wanting raw text calls UnescapeInfoField on each. SplitLinkAndComment belongs to the step
 * before, taking a picture's comment text apart.
 */
#include "gallery/PhotoInfo.h"

#include "base/core/TextUtils.h"

std::string EscapeInfoField(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        switch (c) {
        // Without the doubling, a raw backslash followed by n would come back as a line break.
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        // The separator must not stay inside a field, because SplitPhotoInfoLine cuts at each one
        // it finds.
        case PhotoInfoSep:
            out += "\\x17";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UnescapeInfoField(std::string_view f) {
    std::string out;
    out.reserve(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        // A backslash at the end has nothing to escape and is kept.
        if (f[i] != '\\' || i + 1 >= f.size()) {
            out += f[i];
            continue;
        }
        char n = f[i + 1];
        if (n == '\\') {
            out += '\\';
            ++i;
        } else if (n == 'n') {
            out += '\n';
            ++i;
        } else if (n == 'r') {
            out += '\r';
            ++i;
        } else if (n == 'x' && i + 3 < f.size() && HexValue(f[i + 2]) >= 0 && HexValue(f[i + 3]) >= 0) {
            // For \x17 this is 1 * 16 + 7 = 23, the separator itself.
            out += static_cast<char>(HexValue(f[i + 2]) * 16 + HexValue(f[i + 3]));
            i += 3;
        } else {
            out += '\\';  // a lone backslash of an older file
        }
    }
    return out;
}

void SplitLinkAndComment(const std::string& text, std::string& link, std::string& comment) {
    size_t p = text.rfind(PhotoInfoSep);
    // Text without a separator is taken for a link only; if it fails the test at the end, both
    // results are empty.
    if (p == std::string::npos) {
        link = text;
        comment.clear();
    } else {
        link = text.substr(0, p);
        comment = text.substr(p + 1);
    }
    if (!TrimCharBothEnds(comment, ' ').empty()) {
        for (char& c : comment)
            if (c == '\x05') c = '\n';
    }
    link = TrimCharBothEnds(link, ' ');
    // The test is by prefix and minds case: "https" passes, "HTTP" does not.
    if (link.size() < 5 || (link.compare(0, 4, "http") != 0 && link.compare(0, 4, "file") != 0)) link.clear();
}

std::string MakePhotoInfoLine(const std::string& fileName, const std::string& outName, const std::string& exifText,
                              const std::string& link, const std::string& comment) {
    std::string line;
    // LoadPhotoInfo reads the fields by position, so this order is part of the file format.
    for (const std::string* f : {&fileName, &outName, &exifText, &link, &comment}) {
        line += EscapeInfoField(*f);
        line += PhotoInfoSep;
    }
    return line;
}

bool SplitPhotoInfoLine(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    size_t start = 0;
    for (;;) {
        size_t p = line.find(PhotoInfoSep, start);
        if (p == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, p - start));
        start = p + 1;
    }
    // A line from MakePhotoInfoLine gives six parts, the last one empty, because a separator also
    // follows the fifth field.
    return fields.size() >= 5;
}

// Cuts at the last dot, so "a.b.jpg" gives "a.b". Pass a bare name: in a path, a dot in a folder's
// name could be the one found.
std::string FileStem(const std::string& name) {
    size_t p = name.rfind('.');
    return p == std::string::npos ? name : name.substr(0, p);
}
