/*
 * Converts between the texts and codes kept in a picture record and the parts an editor works
 * with, and reads and writes the link history. The functions keep no state of their own. Splitting
 * and replacing both cut at the last 0x17, so they agree on where the link ends even if the link
 * contains that character.
 */
#include "app/core/CamEdits.h"

#include "base/core/AtomicFile.h"
#include "base/core/IntParse.h"
#include "base/core/Orientation.h"

TLinkAndComment SplitPictComment(const std::string& comment) {
    TLinkAndComment out;
    const size_t p = comment.rfind(kLinkSeparator);
    if (p == std::string::npos) {
        out.Link = comment;
        return out;
    }
    out.Link = comment.substr(0, p);
    const std::string text = comment.substr(p + 1);
    // An empty comment gives no lines, not one empty line. A 0x05 at the end does count: "a"
    // followed by 0x05 gives "a" and "".
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t q = text.find(kCommentLineSeparator, start);
        out.Lines.push_back(text.substr(start, q == std::string::npos ? std::string::npos : q - start));
        if (q == std::string::npos) break;
        start = q + 1;
    }
    return out;
}

std::string JoinCommentLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += kCommentLineSeparator;
        text += lines[i];
    }
    return text;
}

std::string JoinPictComment(const std::string& link, const std::vector<std::string>& lines) {
    return link + kLinkSeparator + JoinCommentLines(lines);
}

// A text without 0x17 is a link alone, so replacing its comment adds one: "a" with the text "b"
// becomes "a", 0x17, "b".
std::string ReplaceCommentPart(const std::string& comment, const std::string& text, bool isLink) {
    const size_t p = comment.rfind(kLinkSeparator);
    const std::string link = p == std::string::npos ? comment : comment.substr(0, p);
    const std::string rest = p == std::string::npos ? std::string() : comment.substr(p + 1);
    return isLink ? text + kLinkSeparator + rest : link + kLinkSeparator + text;
}

bool ParseCropRatio(const std::string& text, const std::string& freeText, TCropRatio& ratio) {
    // Reset first, so every false below leaves the free ratio. Example: "16:9" gives W 16 and H 9,
    // with a quotient of about 1.78, while "1:200" gives 0.005 and is refused.
    ratio = TCropRatio{};
    if (text == "0" || text == freeText) return true;
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    int32_t w = 0, h = 0;
    if (!TryStrToInt(text.substr(0, colon), w) || !TryStrToInt(text.substr(colon + 1), h)) return false;
    // Zero must go before the division, and H 0 would mean free; the upper limit keeps the casts
    // to 16 bits exact.
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return false;
    const double q = double(w) / double(h);
    if (q < 0.01 || q > 100) return false;
    ratio.W = static_cast<uint16_t>(w);
    ratio.H = static_cast<uint16_t>(h);
    return true;
}

int OrientCodeForTag(int tag) {
    switch (tag) {
    case 0:
        return 8;
    case 1:
        return 6;
    case 2:
        return 2;
    case 3:
        return 4;
    case kNoTurnTag:
        return 1;
    }
    return 0;
}

int InverseOrientation(int code) {
    // Tries the eight codes until one combined with code gives 1, the unturned picture. If none
    // does, the result is 1 as well.
    for (int b = 1; b <= 8; ++b)
        if (ComposeOrientation(code, b) == 1) return b;
    return 1;
}

int InfoBarMode(int mode) {
    if (mode == 4) return 5;
    if (mode > 7 || mode < 0) return 0;
    return mode;
}

std::string AddressFromWindowInfo(const std::string& reply) {
    // The search starts at 1 to pass over the opening quote. In "abc","t" with its quotes, the
    // closing quote is found at 4, and the three characters from 1 on are abc.
    const size_t end = reply.find("\",", 1);
    if (reply.size() < 2 || end == std::string::npos) return "";
    return reply.substr(1, end - 1);
}

std::vector<std::string> ReadUrlHistory(const std::string& file, TFileDamage* damage) {
    std::vector<std::string> lines;
    std::string text;
    const TFileDamage read = ReadWholeTextFile(file, text);
    if (damage) *damage = read;
    if (read != TFileDamage::None) return lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Accepts files with CR LF line ends; lines left empty are skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        // For a last line without a line feed, end is the text's size, so start moves past it and
        // the loop ends.
        start = end + 1;
    }
    return lines;
}

bool WriteUrlHistory(const std::string& file, const std::vector<std::string>& lines) {
    std::string text;
    // The last address gets a line feed too; an empty list writes an empty text.
    for (const std::string& line : lines) text += line + "\n";
    return SaveFileAtomic(file, text);
}
