/*
 * Loads an INI-style file into a list of sections at construction, answers lookups from memory and
 * writes the whole file back when something changed. Parsing turns lines into sections and
 * entries; BuildLines does the reverse for Save. Reads go through FindEntry and writes through
 * SetValue, so the matching of names and the setting of FModified each sit in one place. Since
 * Save regenerates the file from FSections, a line the parser dropped is absent from the next
 * saved file.
 */
#include "base/core/MacIni.h"
#include "base/core/AtomicFile.h"
#include "base/core/IntParse.h"
#include "base/core/TextUtils.h"
#include <sys/stat.h>

// A missing file leaves FReadError empty, while a directory or device at that path sets "not a
// file". FExisted is settled before the content is read, so it stays true for a regular file whose
// reading or parsing failed; in those cases the object holds no sections and reads give their
// defaults.
TMacIni::TMacIni(std::string fileName) : FFileName(std::move(fileName)) {
    struct stat st {};
    const bool present = !FFileName.empty() && stat(FFileName.c_str(), &st) == 0;
    FExisted = present && S_ISREG(st.st_mode);
    if (present && !FExisted) FReadError = "not a file";
    std::string text;
    if (!FExisted) return;
    if (!ReadWholeFile(FFileName, text, &FReadError)) return;
    if (text.find('\0') != std::string::npos) {
        FReadError = "not a text file";
        return;
    }
    ParseLines(TextToLines(text));
    // A file of blanks and line ends counts as empty, not as an error; other text without one
    // usable section header is reported.
    if (FSections.empty() && text.find_first_not_of(" \t\r\n") != std::string::npos) FReadError = "no section";
}

TMacIni::~TMacIni() {
    try {
        // A failed Save is dropped here, so a caller that needs the reason must call Save itself
        // first. The catch is needed because building the text can throw, and an exception leaving
        // a destructor ends the program.
        if (FModified && !FFileName.empty()) Save();
    } catch (...) {}
}

// The pointer goes into FSections, so adding a section may invalidate it.
TMacIni::TIniSection* TMacIni::FindSection(const std::string& name) {
    const std::string s = LowerCaseAscii(name);
    for (TIniSection& x : FSections)
        if (LowerCaseAscii(x.Name) == s) return &x;
    return nullptr;
}

const TMacIni::TIniSection* TMacIni::FindSection(const std::string& name) const {
    return const_cast<TMacIni*>(this)->FindSection(name);
}

// Merges into what FSections already holds: nothing is cleared first and FModified is not touched.
void TMacIni::ParseLines(const std::vector<std::string>& lines) {
    TIniSection* current = nullptr;
    for (const std::string& line : lines) {
        if (line.size() <= 1) continue;
        if (line[0] == '[') {
            std::string name, head;
            SplitAtTwoDelimiterSets(line, "[", "]", name, head);
            // A header without a name leaves the current section in force, so the keys after it
            // still go to the section before.
            if (name.empty()) continue;
            // A repeated section goes on in the first one of its name.
            current = FindSection(name);
            if (!current) {
                FSections.push_back({name, {}});
                // The push_back may have moved the sections, so the pointer is taken after it.
                current = &FSections.back();
            }
            continue;
        }
        // Keys ahead of the first section header belong nowhere and are dropped.
        if (!current) continue;
        // The first "=" ends the key: values may hold "=", keys never do.
        const size_t eq = line.find('=');
        // Without "=" eq is npos and the whole line becomes a key with an empty value: "Abc" gives
        // "abc" and "". "Path=x=y" gives "path" and "x=y".
        const std::string key = LowerCaseAscii(line.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        if (key.empty()) continue;
        AddParsedEntry(*current, key, value);
    }
}

// The key must already be in lower case, as ParseLines passes it, because the comparison here is
// exact. Example: "k=a=b", "k=c", "k=d" ends as "c": the second line replaces a value holding "=",
// and the third finds one without it and is ignored.
void TMacIni::AddParsedEntry(TIniSection& section, const std::string& key, const std::string& value) {
    for (TIniEntry& e : section.Entries) {
        if (e.Key != key) continue;
        // The first of a repeated key holds, except that a value with "=" yields to a later one
        // without: a file rewritten after a reading that split at the last "=" keeps the cut line
        // before the line written whole, and that reading took the later one.
        if (e.Value.find('=') != std::string::npos && value.find('=') == std::string::npos) e.Value = value;
        return;
    }
    section.Entries.push_back({key, value});
}

std::vector<std::string> TMacIni::BuildLines() const {
    std::vector<std::string> lines;
    for (const TIniSection& s : FSections) {
        if (s.Name.empty()) continue;
        // The header waits for the first entry with a key, so a section without such entries is
        // not written. Nameless sections and keys are skipped because ParseLines could not read
        // them back.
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

// Lowers both sides, since keys set by SetValue keep the caller's case. The pointer holds until
// the next write to this object.
const TMacIni::TIniEntry* TMacIni::FindEntry(const std::string& section, const std::string& key) const {
    const TIniSection* sec = FindSection(section);
    if (!sec) return nullptr;
    const std::string k = LowerCaseAscii(key);
    for (const TIniEntry& e : sec->Entries)
        if (LowerCaseAscii(e.Key) == k) return &e;
    return nullptr;
}

// Refuses just an empty key. FModified is set even when the new value equals the old one, so the
// next Save writes the file anyway.
bool TMacIni::SetValue(const std::string& section, const std::string& key, const std::string& value) {
    if (key.empty()) return false;
    TIniSection* sec = FindSection(section);
    if (sec) {
        sec->Name = section;  // written names keep the caller's letter case, as keys do
    } else {
        FSections.push_back({section, {}});
        sec = &FSections.back();
    }
    FModified = true;
    const std::string k = LowerCaseAscii(key);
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

// The default stands in for a missing entry; a stored value that is not a number still goes to
// StrToIntPrefix.
int32_t TMacIni::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
    if (IgnoreFile) return def;
    const TIniEntry* e = FindEntry(section, key);
    return e ? StrToIntPrefix(e->Value) : def;
}

// A stored "true" or an empty value reads as false even when the default is true.
bool TMacIni::ReadBool(const std::string& section, const std::string& key, bool def) const {
    if (IgnoreFile) return def;
    const TIniEntry* e = FindEntry(section, key);
    return e ? e->Value == "1" : def;
}

// For the name "Crop" the keys are CropX0, CropY0, CropX1 and CropX2, the last one holding Bottom.
// WriteRect uses the same four, so change both together or saved rectangles no longer read back.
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

// The chain stops at the first refusal, but the suffix keeps each key non-empty, so all four are
// stored.
bool TMacIni::WriteRect(const std::string& section, const std::string& name, const TRect& rect) {
    return WriteInteger(section, name + "X0", rect.Left) && WriteInteger(section, name + "Y0", rect.Top) &&
        WriteInteger(section, name + "X1", rect.Right) && WriteInteger(section, name + "X2", rect.Bottom);
}

// An unchanged object succeeds before the file name is looked at, so a nameless one fails only
// after a write.
bool TMacIni::Save() {
    FLastError.clear();
    if (!FModified) return true;
    if (FFileName.empty()) {
        FLastError = "no file name";
        return false;
    }
    std::string text;
    for (const std::string& line : BuildLines()) text += line + "\r\n";
    if (!SaveFileAtomic(FFileName, text, &FLastError)) return false;
    // Cleared after the file is in place, so that after a failure a later Save or the destructor
    // tries again.
    FModified = false;
    FExisted = true;
    return true;
}
