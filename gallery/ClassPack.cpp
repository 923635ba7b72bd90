/*
 * Unpacks the bundled class library below a root folder; without force, a folder already there
 * counts as unpacked.
 */
#include "gallery/ClassPack.h"

#include <filesystem>

#include "base/core/Paths.h"
#include "base/core/Resources.h"
#include "base/core/TextBundle.h"

int TNeoASPack::Extract(const std::string& root, bool force) {
    const std::string base = IncludeTrailingPathDelimiter(root);
    // Set before the early returns, so the path is known even when nothing is written.
    ClassPath = base + "ClassFP8/";
    std::error_code ec;
    if (!force && std::filesystem::is_directory(ClassPath, ec)) return 0;
    if (!ResourceExists("AS_CLASS8")) return 0;
    return UnpackTextBundle(LoadResourceLines("AS_CLASS8"), base);
}
