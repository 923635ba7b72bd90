#pragma once
#include "base/core/Errors.h"
#include <cstdint>
#include <string>
#include <string_view>

struct TVersion {
    uint32_t Major = 0, Minor = 0, Release = 0, Build = 0;
    std::string Text;  // "%d.%d.%d.%d"
};

// Four dot-separated integers (empty parts skipped); fewer, or a non-numeric one, raise EConvertError.
void ParseVersion(std::string_view text, TVersion& version);
// 1 when a is newer, -1 when older, 0 when equal, part by part as unsigned numbers.
int CompareVersions(const TVersion& a, const TVersion& b);
// The version of the running program; executables carry no version resource here, so any other
// file leaves the version unchanged.
void GetFileVersion(TVersion& version, const std::string& path);
std::string ProgramVersionText();
