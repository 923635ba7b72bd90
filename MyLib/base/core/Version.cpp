/*
 * Reads dotted version texts into four numbers and compares them; the running program's own text
 * from TOVAREL_VERSION goes through the same ParseVersion.
 */
#include "base/core/Version.h"
#include "base/core/Format.h"
#include "base/core/IntParse.h"
#include "base/core/TextUtils.h"
#include <filesystem>
#include <system_error>

void ParseVersion(std::string_view text, TVersion& version) {
    std::vector<std::string> parts;
    for (std::string& p : SplitToList(text, "."))
        if (!p.empty()) parts.push_back(std::move(p));
    if (parts.size() < 4) throw EConvertError("'" + std::string(text) + "' is not a valid version");
    // The numbers are collected first, so a part that StrToInt refuses leaves version untouched; a
    // fifth part is ignored.
    uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = static_cast<uint32_t>(StrToInt(parts[i]));
    version.Major = v[0];
    version.Minor = v[1];
    version.Release = v[2];
    version.Build = v[3];
    version.Text = DFormat("%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
}

int CompareVersions(const TVersion& a, const TVersion& b) {
    const uint32_t x[4] = {a.Major, a.Minor, a.Release, a.Build};
    const uint32_t y[4] = {b.Major, b.Minor, b.Release, b.Build};
    for (int i = 0; i < 4; ++i)
        if (x[i] != y[i]) return x[i] > y[i] ? 1 : -1;
    return 0;
}

std::string ProgramVersionText() { return TOVAREL_VERSION; }

void GetFileVersion(TVersion& version, const std::string& path) {
    std::error_code ec;
    // Compares the file itself, not its name, so a link to the running program matches too.
    if (path.empty() || !std::filesystem::equivalent(path, "/proc/self/exe", ec) || ec) return;
    ParseVersion(ProgramVersionText(), version);
}
