#include "base/core/MacIni.h"
#include "base/core/AtomicFile.h"
#include "base/core/IntParse.h"
#include "base/core/TextUtils.h"
#include <sys/stat.h>

TMacIni::TMacIni(std::string fileName) : fileName_(std::move(fileName)) {
    struct stat st {};
    existed_ = !fileName_.empty() && stat(fileName_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    std::string text;
    if (existed_ && ReadWholeFile(fileName_, text)) ParseLines(TextToLines(text));
}

TMacIni::~TMacIni() {
    try {
        if (modified_ && !fileName_.empty()) Save();
    } catch (...) {
    }
}

void TMacIni::ParseLines(const std::vector<std::string>& lines) {
    TIniSection* current = nullptr;
    for (const std::string& line : lines) {
        if (line.size() <= 1) continue;
        if (line[0] == '[') {
            std::string name, head;
            SplitAtTwoDelimiterSets(line, "[", "]", name, head);
            if (name.empty()) continue;
            sections_.push_back({LowerCaseAscii(name), {}});
            current = &sections_.back();
            continue;
        }
        if (!current) continue;
        std::string key, value;
        if (!SplitAtLastDelimiter(line, "=", key, value)) {
            key = line;
            value.clear();
        }
        if (key.empty()) continue;
        current->Entries.push_back({LowerCaseAscii(key), value});
    }
}

std::vector<std::string> TMacIni::BuildLines() const {
    std::vector<std::string> lines;
    for (const TIniSection& s : sections_) {
        if (s.Name.empty()) continue;
        bool header = false;
        for (const TIniEntry& e : s.Entries) {
            if (e.Key.empty()) continue;
            if (!header) {
                lines.push_back("[" + s.Name + "]");
                header = true;
            }
            lines.push_back(e.Key + "=" + e.Value);
        }
    }
    return lines;
}

const TMacIni::TIniEntry* TMacIni::FindEntry(const std::string& section, const std::string& key) const {
    const std::string s = LowerCaseAscii(section), k = LowerCaseAscii(key);
    for (const TIniSection& sec : sections_) {
        if (sec.Name != s) continue;
        for (const TIniEntry& e : sec.Entries)
            if (LowerCaseAscii(e.Key) == k) return &e;
        return nullptr;  // only the first section of that name is searched
    }
    return nullptr;
}

bool TMacIni::SetValue(const std::string& section, const std::string& key, const std::string& value) {
    if (key.empty()) return false;
    const std::string s = LowerCaseAscii(section), k = LowerCaseAscii(key);
    TIniSection* sec = nullptr;
    for (TIniSection& x : sections_)
        if (x.Name == s) {
            sec = &x;
            break;
        }
    if (!sec) {
        sections_.push_back({s, {}});
        sec = &sections_.back();
    }
    modified_ = true;
    for (TIniEntry& e : sec->Entries)
        if (LowerCaseAscii(e.Key) == k) {
            e.Key = key;
            e.Value = value;
            return true;
        }
    sec->Entries.push_back({key, value});
    return true;
}

std::string TMacIni::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    if (IgnoreFile) return def;
    const TIniEntry* e = FindEntry(section, key);
    return e ? e->Value : def;
}

int32_t TMacIni::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
    if (IgnoreFile) return def;
    const TIniEntry* e = FindEntry(section, key);
    return e ? StrToIntPrefix(e->Value) : def;
}

bool TMacIni::ReadBool(const std::string& section, const std::string& key, bool def) const {
    if (IgnoreFile) return def;
    const TIniEntry* e = FindEntry(section, key);
    return e ? e->Value == "1" : def;
}

void TMacIni::ReadRect(const std::string& section, const std::string& name, TRect& rect) const {
    rect.Left = ReadInteger(section, name + "X0", 0);
    rect.Top = ReadInteger(section, name + "Y0", 0);
    rect.Right = ReadInteger(section, name + "X1", 0);
    rect.Bottom = ReadInteger(section, name + "X2", 0);
}

bool TMacIni::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    return SetValue(section, key, value);
}

bool TMacIni::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    return SetValue(section, key, std::to_string(value));
}

bool TMacIni::WriteBool(const std::string& section, const std::string& key, bool value) {
    return SetValue(section, key, value ? "1" : "0");
}

bool TMacIni::WriteRect(const std::string& section, const std::string& name, const TRect& rect) {
    return WriteInteger(section, name + "X0", rect.Left) && WriteInteger(section, name + "Y0", rect.Top) &&
           WriteInteger(section, name + "X1", rect.Right) && WriteInteger(section, name + "X2", rect.Bottom);
}

bool TMacIni::Save() {
    lastError_.clear();
    if (!modified_) return true;
    if (fileName_.empty()) {
        lastError_ = "no file name";
        return false;
    }
    std::string text;
    for (const std::string& line : BuildLines()) text += line + "\r\n";
    if (!SaveFileAtomic(fileName_, text, &lastError_)) return false;
    modified_ = false;
    existed_ = true;
    return true;
}
