#pragma once
// What each cached photo and thumbnail was made from, so a cached file is reused only when the
// options, the record's edits and the source file are still the same.
#include <map>
#include <string>

#include "pictinfo/core/PictInfo.h"

std::string MakeSizeStamp(int width, int height, bool crop, int quality);
// The source file's size and modification time with the record's crop, turn and edit fields.
std::string SourceStamp(const std::string& path, const TPictInfo& rec);

class TResizeStamps {
public:
    explicit TResizeStamps(std::string file);
    const std::string& Get(const std::string& path) const;
    void Set(const std::string& path, const std::string& stamp) {
        FStamps[path] = stamp;
        FChanged = true;
    }
    void Clear();
    bool Save();

private:
    std::string FFile;
    std::map<std::string, std::string> FStamps;
    bool FChanged = false;
};
