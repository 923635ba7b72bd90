#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kMessageCount = 107;  // rows 0..106; row 106 is "EOF"

// Rows of the built-in tables; nullptr outside 0..106.
const char* JapaneseMessageRow(int n);
const char* EnglishMessageRow(int n);  // "|" stands for a line break
std::vector<std::string> DefaultEnglishMessageLines();

// The user-interface language and the texts shown in it. Language 0 is Japanese, anything else
// English; the initial value is 2.
class TMessageTable {
public:
    TMessageTable();
    int32_t Language() const { return FLanguage; }
    void SetLanguage(int32_t language) { FLanguage = language; }
    // The English list, one line per row (the built-in one unless replaced).
    const std::vector<std::string>& EnglishLines() const { return FEnglishLines; }
    void SetEnglishLines(std::vector<std::string> lines) { FEnglishLines = std::move(lines); }
    // Row n in the current language with CR line breaks; "%s" for a number outside the table.
    std::string GetMessageText(int n) const;

private:
    int32_t FLanguage = 2;
    std::vector<std::string> FEnglishLines;
};

// The program's table.
TMessageTable& Messages();
int32_t UILanguage();
void SetUILanguage(int32_t language);
std::string GetMessageText(int n);

// The word lists other parts take from rows 16 to 23 and 28.
struct TMessageWordTables {
    std::string SecondsUnit;                        // row 23
    std::vector<std::string> ExifItemLabels;        // row 16
    std::vector<std::string> ExposureProgramNames;  // row 17
    std::vector<std::string> MeteringModeNames;     // row 18
    std::vector<std::string> OrientationNames;      // row 19, codes 1..8
    std::array<std::string, 22> SortNames;          // row 20
    std::array<std::string, 22> GroupNames;         // row 21
    std::array<std::string, 5> AlbumColumns;        // row 28
};

// Cuts text at CR keeping at most n pieces from the end; stores them from array[0]; the count.
int SplitRowIntoArray(std::string* array, int high, const std::string& text, int n);
void InitMessageWordTables(const TMessageTable& messages, TMessageWordTables& tables);
// The program's word tables, filled from the program's table.
TMessageWordTables& MessageWordTables();
void InitMessageWordTables();
