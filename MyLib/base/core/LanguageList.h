#pragma once
#include <string>
#include <vector>

// One line of a form's section in the language list: name|caption|hint|items ("+" between items).
struct TCtrlEntry {
    bool Used = false;
    std::string Name, Caption, Hint, Items;
};

// False for a line of fewer than three fields.
bool ParseLanguageLine(const std::string& line, TCtrlEntry& entry);
// The entries under the line ">" + formName (exact); empty lines are skipped; the next header ends it.
std::vector<TCtrlEntry> ReadLanguageSection(const std::vector<std::string>& lines, const std::string& formName);
// Items cut at "+"; an empty text gives no items.
std::vector<std::string> LanguageItems(const std::string& items);
