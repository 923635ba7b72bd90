/*
 * Walks the lines with two states, told apart by whether name is empty: waiting for a path, or
 * collecting a file's text. The end line writes the file and returns to waiting, so a last block
 * without an end line is dropped.
 */
#include "base/core/TextBundle.h"
#include "base/core/AtomicFile.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"

namespace {

const std::string kEndLine = std::string("\x19") + "_EOF";

// The bundle's relative path as a path below the root, or empty when it would leave it.
std::string SafeRelativePath(const std::string& name) {
    // Backslashes are turned first so that "..\x" meets the same tests as "../x"; a name like
    // "a..b" passes, since only a whole part equal to ".." is refused.
    std::string p = TranslateChars(name, "\\", "/");
    if (p.empty() || p[0] == '/') return "";
    for (const std::string& part : SplitToList(p, "/"))
        if (part == "..") return "";
    return p;
}

}  // namespace

int UnpackTextBundle(const std::vector<std::string>& lines, const std::string& root) {
    const std::string base = IncludeTrailingPathDelimiter(root);
    std::string name;
    std::string text;
    int written = 0;
    for (const std::string& line : lines) {
        if (name.empty()) {
            // A blank line here leaves name empty, so blank lines between blocks are passed over.
            name = line;
            text.clear();
            continue;
        }
        if (line == kEndLine) {
            std::string rel = SafeRelativePath(name);
            if (!rel.empty()) {
                std::string path = base + rel;
                if (ForceFolder(FolderWithDelimiter(path)) && SaveFileAtomic(path, text)) ++written;
            }
            name.clear();
            continue;
        }
        text += line;
        text += "\r\n";
    }
    return written;
}
