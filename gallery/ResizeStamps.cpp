/*
 * Turns resize options and source state into short text stamps, and keeps a path-to-stamp table on
 * disk as one tab-separated line per path. The constructor loads the table, lookups and changes
 * work on the map in memory, and Save writes it all back only after a change. Stamps are compared
 * as text, so altering their format makes the stored ones stop matching.
 */
#include "gallery/ResizeStamps.h"

#include <filesystem>

#include "base/core/AtomicFile.h"
#include "base/core/TextUtils.h"

namespace fs = std::filesystem;

namespace {

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Fills from the last digit backwards and keeps leading zeros, so 255 gives 00000000000000ff.
std::string Hex(uint64_t v) {
    static const char* d = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[i] = d[v & 15];
    return s;
}

}  // namespace

// For example, 800, 600, true, 85 gives "800x600cq85;".
std::string MakeSizeStamp(int width, int height, bool crop, int quality) {
    return std::to_string(width) + "x" + std::to_string(height) + (crop ? "c" : "f") + "q" + std::to_string(quality) +
        ";";
}

std::string SourceStamp(const std::string& path, const TPictInfo& rec) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    std::string edits;
    const TRect32& c = rec.CropRect;
    for (long long v :
         {(long long)c.Left, (long long)c.Top, (long long)c.Right, (long long)c.Bottom, (long long)rec.RotAngle,
          (long long)rec.Rotation, (long long)rec.Exif.Orientation, (long long)rec.EditFlags, (long long)rec.EditValue,
          (long long)rec.EditWidth, (long long)rec.EditHeight, (long long)rec.Edited, (long long)rec.Extra1})
        edits += std::to_string(v) + ",";
    // The \x01 separators keep "ab" and "c" from hashing like "a" and "bc".
    edits += rec.ToneText + '\x01' + rec.EditText + '\x01' + rec.EditText2;
    return std::to_string(size) + "@" + std::to_string(time) + ";" + Hex(Fnv1a(edits));
}

TResizeStamps::TResizeStamps(std::string file) : FFile(std::move(file)) {
    std::string content;
    if (!ReadWholeFile(FFile, content)) return;
    for (const std::string& line : TextToLines(content)) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos) FStamps[line.substr(0, tab)] = line.substr(tab + 1);
    }
}

// An unknown path yields a shared static empty string, so the returned reference is valid either
// way.
const std::string& TResizeStamps::Get(const std::string& path) const {
    static const std::string none;
    auto it = FStamps.find(path);
    return it == FStamps.end() ? none : it->second;
}

void TResizeStamps::Clear() {
    FStamps.clear();
    FChanged = true;
}

bool TResizeStamps::Save() {
    if (!FChanged) return true;
    std::string text;
    for (const auto& [path, stamp] : FStamps) text += path + "\t" + stamp + "\n";
    FChanged = false;
    return SaveFileAtomic(FFile, text);
}
