/*
 * Picks message texts by number in the current language and cuts the list rows into word tables
 * for other code to index. One shared TMessageTable supplies the texts; the word tables are copies
 * filled by InitMessageWordTables. They keep the language in force at that call, so it has to run
 * again after SetUILanguage for the words to follow.
 */
#include "base/core/Messages.h"
#include "base/core/TextUtils.h"
#include <algorithm>

// One line per row in table order, so the index stays the message number; the bars are left in.
std::vector<std::string> DefaultEnglishMessageLines() {
    std::vector<std::string> lines;
    lines.reserve(kMessageCount);
    for (int i = 0; i < kMessageCount; ++i) lines.emplace_back(EnglishMessageRow(i));
    return lines;
}

TMessageTable::TMessageTable() : FEnglishLines(DefaultEnglishMessageLines()) {}

// Language 0 reads the built-in Japanese rows, any other value the English lines. An unknown
// number gives "%s", so formatting it with one text shows that text instead of failing.
std::string TMessageTable::GetMessageText(int n) const {
    if (FLanguage == 0) {
        const char* row = JapaneseMessageRow(n);
        return row ? row : "%s";
    }
    if (n < 0 || static_cast<size_t>(n) >= FEnglishLines.size()) return "%s";
    return ReplaceCharsWith(FEnglishLines[n], "|", "\r");
}

// Built on first use, so code that runs during static initialization can already call it.
TMessageTable& Messages() {
    static TMessageTable table;
    return table;
}

int32_t UILanguage() { return Messages().Language(); }
void SetUILanguage(int32_t language) { Messages().SetLanguage(language); }
std::string GetMessageText(int n) { return Messages().GetMessageText(n); }

// The array needs high + 1 slots, since high is the last index. The piece limit is the smaller of
// n and that size: high 3 and n 4 allow 4. The copy loop has no bound of its own and relies on
// this limit. Slots past the returned count keep their old content.
int SplitRowIntoArray(std::string* array, int high, const std::string& text, int n) {
    std::vector<std::string> pieces;
    SplitKeepLast(pieces, text, "\r", std::min(n, high + 1));
    int count = static_cast<int>(pieces.size());
    for (int i = 0; i < count; ++i) array[i] = std::move(pieces[i]);
    return count;
}

namespace {
void FillGrowable(std::vector<std::string>& words, const std::string& text) {
    words.assign(20, std::string());
    // The split fills the 20 slots before the vector shrinks to the number of pieces, so row 17
    // leaves 8 words. Check the size before indexing.
    words.resize(SplitRowIntoArray(words.data(), 19, text, 20));
}
template <size_t N>
void FillFixed(std::array<std::string, N>& words, const std::string& text) {
    // The count is dropped because the array cannot shrink; with a row of fewer than N pieces the
    // remaining words stay as they were.
    SplitRowIntoArray(words.data(), static_cast<int>(N) - 1, text, static_cast<int>(N));
}
}  // namespace

// Ties each table to its row number, so renumbering messages means changing these too.
void InitMessageWordTables(const TMessageTable& m, TMessageWordTables& t) {
    t.SecondsUnit = m.GetMessageText(23);
    FillGrowable(t.ExposureProgramNames, m.GetMessageText(17));
    FillGrowable(t.MeteringModeNames, m.GetMessageText(18));
    FillGrowable(t.OrientationNames, m.GetMessageText(19));
    FillGrowable(t.ExifItemLabels, m.GetMessageText(16));
    FillFixed(t.SortNames, m.GetMessageText(20));
    FillFixed(t.GroupNames, m.GetMessageText(21));
    FillFixed(t.AlbumColumns, m.GetMessageText(28));
}

TMessageWordTables& MessageWordTables() {
    static TMessageWordTables tables;
    return tables;
}

void InitMessageWordTables() { InitMessageWordTables(Messages(), MessageWordTables()); }
