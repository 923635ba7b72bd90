/*
 * Works on text as bytes: splitting and joining lists, trimming, ASCII case, path parts, size and
 * fraction texts, flags and line lists. SplitAtLastDelimiter and SplitToList carry the splitting
 * functions, and the two ASCII case functions carry the comparisons without case. Case changes
 * touch only A to Z or a to z and keep the length, so UTF-8 bytes above 127 pass unchanged.
 * Results are new strings, but many functions take views, which must stay valid during the call.
 */
#include "base/core/TextUtils.h"
#include "base/core/Format.h"
#include "base/core/IntParse.h"
#include "base/core/Numbers.h"
#include <algorithm>
#include <filesystem>
#include <system_error>

// The set is a list of single characters, not a substring. The delimiter itself is dropped:
// "a.b.c" with "." gives "a.b" and "c". The text must not be a view into before, which is assigned
// while text is still needed.
bool SplitAtLastDelimiter(std::string_view text, std::string_view set, std::string& before, std::string& after) {
    size_t p = set.empty() ? std::string_view::npos : text.find_last_of(set);
    if (p == std::string_view::npos) {
        before = std::string(text);
        after.clear();
        return false;
    }
    before = std::string(text.substr(0, p));
    after = std::string(text.substr(p + 1));
    return true;
}

// Returns one piece more than there are delimiters, keeping empty ones: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty piece.
std::vector<std::string> SplitToList(std::string_view text, std::string_view set) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (set.find(text[i]) != std::string_view::npos) {
            out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    out.emplace_back(text.substr(start));
    return out;
}

void SplitIntoList(std::vector<std::string>& list, std::string_view text, std::string_view set) {
    list = SplitToList(text, set);
}

void SplitPrependToList(std::vector<std::string>& list, std::string_view text, std::string_view set) {
    // The pieces are built before list changes, so text may be a view of one of its elements; they
    // go in front in their own order.
    std::vector<std::string> pieces = SplitToList(text, set);
    list.insert(list.begin(), pieces.begin(), pieces.end());
}

void SplitKeepLast(std::vector<std::string>& list, std::string_view text, std::string_view set, int n) {
    std::vector<std::string> pieces = SplitToList(text, set);
    // At least one piece is kept, even for n of 0 or less. "a/b/c" with n = 2 leaves "b" and "c".
    size_t keep = static_cast<size_t>(std::max(1, n));
    if (pieces.size() > keep) pieces.erase(pieces.begin(), pieces.end() - keep);
    list = std::move(pieces);
}

void SplitToStrings(std::string_view text, std::vector<std::string>& strings, std::string_view set) {
    strings.clear();
    // Unlike SplitToList, an empty text gives an empty list here rather than one empty string.
    if (text.empty()) return;
    const char sep = kListSeparator;
    strings = SplitToList(text, set.empty() ? std::string_view(&sep, 1) : set);
}

std::string JoinList(const std::vector<std::string>& list, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += sep;
        out += list[i];
    }
    return out;
}

std::string JoinStrings(const std::vector<std::string>& list, std::string_view sep) {
    const char s = kListSeparator;
    return JoinList(list, sep.empty() ? std::string_view(&s, 1) : sep);
}

// Cuts at the last character of set1, then cuts what follows at the last character of set2:
// "dir/file.txt" with "/" and "." gives head "dir" and name "file". If either delimiter is missing
// name is empty, and without the first one head is the whole text.
void SplitAtTwoDelimiterSets(std::string_view text, std::string_view set1, std::string_view set2, std::string& name,
                             std::string& head) {
    std::string tail;
    name.clear();
    if (!SplitAtLastDelimiter(text, set1, head, tail)) return;
    std::string rest;
    if (!SplitAtLastDelimiter(tail, set2, name, rest)) name.clear();
}

int FindSubstring(std::string_view text, std::string_view sub) {
    size_t p = text.find(sub);
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

// The rest starts with the substring itself: "a=b" cut at "=" gives "a" and "=b", and the answer
// is 1.
int SplitAtSubstring(std::string_view text, std::string_view sub, std::string& before, std::string& rest) {
    int p = FindSubstring(text, sub);
    if (p < 0) {
        before = std::string(text);
        rest.clear();
    } else {
        before = std::string(text.substr(0, p));
        rest = std::string(text.substr(p));
    }
    return p;
}

std::string ReplaceCharsWith(std::string_view text, std::string_view set, std::string_view c) {
    if (set == c) return std::string(text);
    std::string out(text);
    // Going backwards keeps the positions still to be visited valid when c is empty or longer than
    // one character, and inserted text is not examined again.
    for (size_t i = out.size(); i-- > 0;)
        if (set.find(out[i]) != std::string_view::npos) out.replace(i, 1, c);
    return out;
}

std::string TranslateChars(std::string_view text, std::string_view from, std::string_view to) {
    std::string out(text);
    // Each character of from needs a partner at the same position in to; with too few the text
    // comes back unchanged.
    if (to.size() < from.size()) return out;
    for (char& ch : out) {
        size_t p = from.find(ch);
        if (p != std::string_view::npos) ch = to[p];
    }
    return out;
}

std::string TrimLeadingChar(std::string_view text, char c) {
    size_t i = 0;
    while (i < text.size() && text[i] == c) ++i;
    return std::string(text.substr(i));
}

std::string TrimTrailingChar(std::string_view text, char c) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == c) --n;
    return std::string(text.substr(0, n));
}

std::string TrimCharBothEnds(std::string_view text, char c) { return TrimTrailingChar(TrimLeadingChar(text, c), c); }

std::string TrimAtNulAndSpaces(std::string_view text) {
    size_t nul = text.find('\0');
    std::string_view t = nul == std::string_view::npos ? text : text.substr(0, nul);
    // Stops at one character, so a text of spaces only is cut to a single space, not to nothing.
    size_t n = t.size();
    while (n > 1 && t[n - 1] == ' ') --n;
    return std::string(t.substr(0, n));
}

std::string SafeFileName(std::string_view text) {
    std::string s = TrimCharBothEnds(text, ' ');
    // The dot is replaced too, so "report.txt" becomes "report_txt"; an extension has to be added
    // after this call.
    for (char& ch : s)
        if (std::string_view("\\/:;*?\"<>|.").find(ch) != std::string_view::npos) ch = '_';
    return s;
}

std::string LowerCaseAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

std::string UpperCaseAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && LowerCaseAscii(a) == LowerCaseAscii(b);
}

bool SameLeadingChars(std::string_view a, std::string_view b, size_t n) {
    // Both texts must have at least n characters; two equal texts shorter than n do not match.
    return a.size() >= n && b.size() >= n && a.substr(0, n) == b.substr(0, n);
}

bool StartsWithText(std::string_view prefix, std::string_view text) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool StartsWithTextIgnoreCase(std::string_view prefix, std::string_view text) {
    return StartsWithText(LowerCaseAscii(prefix), LowerCaseAscii(text));
}

bool BufferStartsWith(const void* buffer, size_t size, std::string_view signature) {
    // An empty signature matches even a null buffer, so this test comes before the null check.
    if (signature.empty()) return true;
    if (!buffer || size < signature.size()) return false;
    return std::memcmp(buffer, signature.data(), signature.size()) == 0;
}

std::string CutAtLastDot(std::string_view text) {
    size_t p = text.rfind('.');
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

static std::string_view FileNamePart(std::string_view path) {
    size_t p = path.rfind('/');
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

// The folder is removed first, otherwise the dot in "a.b/c" would be taken for the start of an
// extension.
std::string FileBaseName(std::string_view path) { return CutAtLastDot(FileNamePart(path)); }

std::string FolderWithDelimiter(std::string_view path) {
    size_t p = path.rfind('/');
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

// The extension comes without its dot, so "name" and "name." both give an empty one. A leading dot
// counts as well: ".profile" has an empty name and the extension "profile".
void SplitPathParts(std::string_view path, std::string& folder, std::string& name, std::string& ext) {
    folder = FolderWithDelimiter(path);
    std::string_view file = FileNamePart(path);
    size_t p = file.rfind('.');
    if (p == std::string_view::npos) {
        name = std::string(file);
        ext.clear();
    } else {
        name = std::string(file.substr(0, p));
        ext = std::string(file.substr(p + 1));
    }
}

std::string UrlLastSegment(std::string_view url) {
    size_t p = url.rfind('/');
    return std::string(p == std::string_view::npos ? url : url.substr(p + 1));
}

bool ParseSizeText(std::string_view text, int32_t min, int32_t max, int32_t& w, int32_t& h) {
    std::string before, after;
    // Lower-casing lets "640X480" work like "640x480". Only the last "x" splits, so "1x2x3" leaves
    // "1x2", which is no number.
    SplitAtLastDelimiter(LowerCaseAscii(text), "x", before, after);
    int32_t a, b;
    if (!TryStrToInt(before, a) || !TryStrToInt(after, b)) return false;
    // Both limits are inclusive, and w and h are written only after all checks pass, so a false
    // result leaves them as they were.
    if (a < min || a > max || b < min || b > max) return false;
    w = a;
    h = b;
    return true;
}

std::string RatioText(double a, double b) {
    if (b == 0) return "N/A";
    return FloatToFixed(a / b, 1);
}

namespace {
const int kSmallPrimes[64] = {2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,
                              59,  61,  67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131,
                              137, 139, 149, 151, 157, 163, 167, 173, 179, 181, 191, 193, 197, 199, 211, 223,
                              227, 229, 233, 239, 241, 251, 257, 263, 269, 271, 277, 281, 283, 293, 307, 311};

// Cancels the common factors among the first 64 primes; cofactors stay.
void ReduceFraction(int64_t& num, int64_t& den) {
    for (int p : kSmallPrimes)
        while (num % p == 0 && den % p == 0) {
            num /= p;
            den /= p;
        }
}
}  // namespace

std::string RationalText(int64_t num, int64_t den) {
    if (den == 0) return "N/A";
    // Must precede the remainder by num below, which would otherwise divide by zero.
    if (num == 0) return "0";
    if (num >= den) return DFormat("%.1f", static_cast<double>(num) / static_cast<double>(den));
    if (den % num == 0) return "1/" + std::to_string(den / num);
    // Large terms are brought to the form 1/n: 10001/1000000 has the quotient 99.99, which rounds
    // to 1/100.
    if (num > 9999 && den > 99999) {
        den = Round(static_cast<double>(den) / static_cast<double>(num));
        num = 1;
    }
    int64_t rn = num, rd = den;
    ReduceFraction(rn, rd);
    // Reached when that rounding gives 1, as for 99999/100000.
    if (rd == 1) return std::to_string(rn);
    // The test uses den from before the reduction, so 8/60 stays a plain fraction and prints as
    // "2/15".
    if (den % 60 == 0) return std::to_string(rn) + "/" + std::to_string(rd);
    if (rd > 0 && rd < 1000) {
        rn *= 1000 / rd;
        rd = 1000;
        // Drops at most two zeros, so the denominator ends as 1000, 100 or 10: 2/5 is first
        // 400/1000, then 40/100, then "4/10".
        for (int i = 0; i < 2 && rn % 10 == 0; ++i) {
            rn /= 10;
            rd /= 10;
        }
    }
    return std::to_string(rn) + "/" + std::to_string(rd);
}

void BitsToBytes(uint32_t value, uint8_t* buffer, int n) {
    // The bound is inclusive, so buffer needs n + 1 bytes: value 5 with n = 3 writes 1, 0, 1, 0,
    // lowest bit first. Positions from 32 up get 0 because shifting a 32-bit value that far is
    // undefined.
    for (int k = 0; k <= n; ++k) buffer[k] = k < 32 ? (value >> k) & 1 : 0;
}

int32_t ValueInRangeOr(int32_t v, int32_t min, int32_t max, int32_t def) { return min <= v && v <= max ? v : def; }
void SetFlagBits(uint8_t& flags, uint8_t mask) { flags |= mask; }
void ClearFlagBits(uint8_t& flags, uint8_t mask) { flags &= static_cast<uint8_t>(~mask); }
// All bits of the mask must be set, not just one of them; a mask of 0 gives true.
bool HasFlagBits(uint8_t flags, uint8_t mask) { return (flags & mask) == mask; }

// The item is taken by value, so a caller may pass an element of the list itself.
void AddToRecentList(std::vector<std::string>& strings, std::string item, int max) {
    if (item.empty()) return;
    if (item.size() > 1 && item.back() == '/') item.pop_back();  // the root "/" stays
    strings.insert(strings.begin(), item);
    // Index 0 holds the new entry and is left out; older equal entries go, which moves a known
    // item to the front. The comparison respects case.
    for (size_t i = strings.size(); i-- > 1;)
        if (strings[i] == item) strings.erase(strings.begin() + i);
    // A max of 0 or less means no limit.
    if (max > 0 && strings.size() > static_cast<size_t>(max)) strings.resize(max);
}

void RemoveMissingFiles(std::vector<std::string>& list) {
    for (size_t i = list.size(); i-- > 0;) {
        std::error_code ec;
        // With the error code form a failing check does not throw; the entry then counts as
        // missing. Folders are removed from the list too.
        if (!std::filesystem::is_regular_file(list[i], ec)) list.erase(list.begin() + i);
    }
}

std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view find, std::string_view replace) {
    if (find.empty()) return std::string(text);
    // The search runs on lower-cased copies, and since their length equals the original's, the
    // offsets found there also cut the original text.
    std::string lowText = LowerCaseAscii(text), lowFind = LowerCaseAscii(find);
    std::string out;
    size_t pos = 0;
    // The search goes on behind the match in the source, so a replacement containing the search
    // text is not replaced again: "aXb" with "x" to "xx" gives "axxb".
    for (size_t p; (p = lowText.find(lowFind, pos)) != std::string::npos; pos = p + find.size()) {
        out.append(text.substr(pos, p - pos));
        out.append(replace);
    }
    out.append(text.substr(pos));
    return out;
}

std::optional<std::vector<std::string>> ReplaceKeysInLines(const std::vector<std::string>& lines,
                                                           const std::vector<TReplacePair>& pairs) {
    if (lines.empty()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string s = line;
        // Pairs apply in order to the result so far, so a later pair can change what an earlier
        // one put in.
        for (const TReplacePair& p : pairs) s = ReplaceAllIgnoreCase(s, p.Find, p.Replace);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<uint8_t> SaveObjectToMemory(const std::vector<std::string>& list) {
    std::vector<uint8_t> out;
    for (const std::string& s : list) {
        out.insert(out.end(), s.begin(), s.end());
        // The last line gets its CR LF as well, so TextToLines gives back the same list if no
        // string holds a CR or LF.
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

std::vector<std::string> TextToLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // Only text behind the last line end is added: "a\r\nb\n" gives "a" and "b", while the empty
    // line in "a\n\nb" is kept.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}
