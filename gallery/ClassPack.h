#pragma once
// The ActionScript class library carried as one text resource and unpacked into "ClassFP8".
#include <string>

class TNeoASPack {
public:
    std::string ClassPath;  // root + "ClassFP8/" after the last extraction
    // Unpacks the "AS_CLASS8" resource below root when force is set or the folder is missing.
    // The number of files written (0 when nothing was to do or the resource is absent).
    int Extract(const std::string& root, bool force);
};
