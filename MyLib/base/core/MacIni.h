#pragma once
#include "base/core/Geometry.h"
#include <cstdint>
#include <string>
#include <vector>

// A whole INI-style file in memory. No trimming, no comments, the first "=" splits a line; a repeated
// section's keys join the first section of that name. Keys read from the file are kept in lower
// case; section names keep the file's letter case; names written keep the caller's letter case;
// section and key names compare without regard to (ASCII) case.
class TMacIni {
public:
    struct TIniEntry {
        std::string Key, Value;
    };
    struct TIniSection {
        std::string Name;
        std::vector<TIniEntry> Entries;
    };

    explicit TMacIni(std::string fileName);
    // Saves a changed object; never throws.
    ~TMacIni();
    TMacIni(const TMacIni&) = delete;
    TMacIni& operator=(const TMacIni&) = delete;

    // When set every read answers its default.
    bool IgnoreFile = false;

    const std::string& FileName() const { return FFileName; }
    bool Existed() const { return FExisted; }
    // Why a file that is there could not be read ("" when it was read or is missing): not a
    // regular file, a read error, a NUL byte, or text without a single section.
    const std::string& ReadError() const { return FReadError; }
    bool Modified() const { return FModified; }
    const std::vector<TIniSection>& Sections() const { return FSections; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The lenient integer reader: "12ab" gives 12, "-5x" gives 5.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    // True only for a stored "1".
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // Keys name+"X0", "Y0", "X1", "X2" for Left, Top, Right, Bottom; each missing one reads as 0.
    void ReadRect(const std::string& section, const std::string& name, TRect& rect) const;

    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& key, int32_t value);
    bool WriteBool(const std::string& section, const std::string& key, bool value);
    bool WriteRect(const std::string& section, const std::string& name, const TRect& rect);

    // Writes the file when changed (through a temporary file renamed over the old one) and clears
    // Modified. False with the reason in LastError() on failure; the old file is left as it was.
    bool Save();
    const std::string& LastError() const { return FLastError; }

    void ParseLines(const std::vector<std::string>& lines);
    std::vector<std::string> BuildLines() const;

private:
    TIniSection* FindSection(const std::string& name);
    const TIniSection* FindSection(const std::string& name) const;
    void AddParsedEntry(TIniSection& section, const std::string& key, const std::string& value);
    const TIniEntry* FindEntry(const std::string& section, const std::string& key) const;
    bool SetValue(const std::string& section, const std::string& key, const std::string& value);

    std::vector<TIniSection> FSections;
    std::string FFileName;
    bool FModified = false;
    bool FExisted = false;
    std::string FLastError;
    std::string FReadError;
};
