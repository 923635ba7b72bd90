#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8; every delimiter set is a set of single ASCII characters, any one of which cuts.

constexpr char kListSeparator = '\x17';

bool SplitAtLastDelimiter(std::string_view text, std::string_view set, std::string& before, std::string& after);
// The pieces in text order, empty pieces kept; an empty text gives one empty piece.
std::vector<std::string> SplitToList(std::string_view text, std::string_view set);
void SplitIntoList(std::vector<std::string>& list, std::string_view text, std::string_view set);
void SplitPrependToList(std::vector<std::string>& list, std::string_view text, std::string_view set);
// At most n pieces (at least one), taken from the end.
void SplitKeepLast(std::vector<std::string>& list, std::string_view text, std::string_view set, int n);
// An empty set means the list separator; an empty text leaves the list empty.
void SplitToStrings(std::string_view text, std::vector<std::string>& strings, std::string_view set);
std::string JoinList(const std::vector<std::string>& list, std::string_view sep);
// An empty separator means the list separator.
std::string JoinStrings(const std::vector<std::string>& list, std::string_view sep);
void SplitAtTwoDelimiterSets(std::string_view text, std::string_view set1, std::string_view set2, std::string& name,
                             std::string& head);
// 0-based position of sub (case-sensitive) or -1; before and rest (starting with sub).
int SplitAtSubstring(std::string_view text, std::string_view sub, std::string& before, std::string& rest);
int FindSubstring(std::string_view text, std::string_view sub);

std::string ReplaceCharsWith(std::string_view text, std::string_view set, std::string_view c);
std::string TranslateChars(std::string_view text, std::string_view from, std::string_view to);
std::string TrimLeadingChar(std::string_view text, char c);
std::string TrimTrailingChar(std::string_view text, char c);
std::string TrimCharBothEnds(std::string_view text, char c);
// Up to the first NUL, trailing blanks removed but one character kept.
std::string TrimAtNulAndSpaces(std::string_view text);
std::string SafeFileName(std::string_view text);

// ASCII letters only, so byte positions stay those of the original text.
std::string LowerCaseAscii(std::string_view text);
std::string UpperCaseAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);

bool SameLeadingChars(std::string_view a, std::string_view b, size_t n);
bool StartsWithText(std::string_view prefix, std::string_view text);
bool StartsWithTextIgnoreCase(std::string_view prefix, std::string_view text);
bool BufferStartsWith(const void* buffer, size_t size, std::string_view signature);
template <size_t N>
void CopyToCharBuffer(std::string_view text, char (&buffer)[N]) {
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// File-name parts; the folder delimiter is "/".
std::string CutAtLastDot(std::string_view text);
std::string FileBaseName(std::string_view path);
std::string FolderWithDelimiter(std::string_view path);
void SplitPathParts(std::string_view path, std::string& folder, std::string& name, std::string& ext);
std::string UrlLastSegment(std::string_view url);

// Number texts.
bool ParseSizeText(std::string_view text, int32_t min, int32_t max, int32_t& w, int32_t& h);
std::string RatioText(double a, double b);
std::string RationalText(int64_t num, int64_t den);
void BitsToBytes(uint32_t value, uint8_t* buffer, int n);
int32_t ValueInRangeOr(int32_t v, int32_t min, int32_t max, int32_t def);
void SetFlagBits(uint8_t& flags, uint8_t mask);
void ClearFlagBits(uint8_t& flags, uint8_t mask);
bool HasFlagBits(uint8_t flags, uint8_t mask);

// Lists.
struct TReplacePair {
    std::string Find, Replace;
};
void AddToRecentList(std::vector<std::string>& strings, std::string item, int max);
void RemoveMissingFiles(std::vector<std::string>& list);
// Every pair applied in order to every line, ignoring case; nothing for an empty list.
std::optional<std::vector<std::string>> ReplaceKeysInLines(const std::vector<std::string>& lines,
                                                           const std::vector<TReplacePair>& pairs);
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view find, std::string_view replace);
// The lines each ended by CR LF.
std::vector<uint8_t> SaveObjectToMemory(const std::vector<std::string>& list);
// Lines split at CR LF, LF or CR; a final line end adds no empty line.
std::vector<std::string> TextToLines(std::string_view text);
