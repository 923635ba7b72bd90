/*
 * Finds one form's section in a list of text lines and cuts each of its lines into an entry's
 * fields, with a separate step that cuts an entry's items into single texts.
 */
#include "base/core/LanguageList.h"
#include "base/core/TextUtils.h"

bool ParseLanguageLine(const std::string& line, TCtrlEntry& entry) {
    std::vector<std::string> pieces;
    SplitIntoList(pieces, line, "|");
    // The fourth field is optional, and entry stays untouched on failure.
    if (pieces.size() < 3) return false;
    entry.Used = false;
    entry.Name = pieces[0];
    entry.Caption = pieces[1];
    entry.Hint = pieces[2];
    entry.Items = pieces.size() > 3 ? pieces[3] : std::string();
    return true;
}

std::vector<TCtrlEntry> ReadLanguageSection(const std::vector<std::string>& lines, const std::string& formName) {
    std::vector<TCtrlEntry> entries;
    const std::string header = ">" + formName;
    bool inSection = false;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (line[0] == '>') {
            // Any later header ends the search, so a second section of the same name is not read.
            if (inSection) break;
            inSection = line == header;
            continue;
        }
        if (!inSection) continue;
        TCtrlEntry e;
        if (ParseLanguageLine(line, e)) entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<std::string> LanguageItems(const std::string& items) {
    std::vector<std::string> out;
    SplitToStrings(items, out, "+");
    return out;
}
