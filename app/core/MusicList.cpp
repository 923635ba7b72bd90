/*
 * Keeps music paths with their check marks and moves them to and from disk. The file holds the
 * paths alone; the marks travel as a text of list positions, so that text must meet a list loaded
 * in the same order. A loaded list starts unchecked, while a folder search checks what it finds.
 */
#include "app/core/MusicList.h"

#include <sys/stat.h>

#include "base/core/AtomicFile.h"
#include "base/core/FileOps.h"
#include "base/core/IntParse.h"
#include "base/core/TextUtils.h"

// Positions count from 0: with the first and third items checked, the text names 0 and 2.
std::string MusicChecksToText(const TMusicList& list) {
    std::vector<std::string> indices;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Checked) indices.push_back(std::to_string(i));
    return JoinList(indices, std::string(1, kListSeparator));
}

size_t MusicChecksFromText(TMusicList& list, const std::string& text) {
    for (TMusicItem& item : list) item.Checked = false;
    if (text.empty()) return 0;
    size_t outside = 0;
    for (const std::string& piece : SplitToList(text, std::string(1, kListSeparator))) {
        int32_t i;
        if (!TryStrToInt(piece, i)) continue;
        // A negative index counts as outside too. With three items, 2 checks the last one, while 3
        // and -1 add two to the result.
        if (i >= 0 && static_cast<size_t>(i) < list.size()) list[i].Checked = true;
        else ++outside;
    }
    return outside;
}

namespace {
// Bytes below a blank other than tab and line ends: no path the list was written with has them.
bool HoldsControlBytes(const std::string& text) {
    // The cast matters where char is signed: the bytes of non-ASCII letters would be negative
    // there and pass for control bytes.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') return true;
    return false;
}
}  // namespace

bool LoadMusicList(const std::string& fileName, TMusicList& list, std::string* error) {
    list.clear();
    if (error) error->clear();
    struct stat st {};
    // A missing file leaves the error empty, which is how ReadSettings tells it from a damaged
    // one.
    if (stat(fileName.c_str(), &st) != 0) return false;
    std::string text, reason;
    if (!S_ISREG(st.st_mode)) reason = "not a file";
    else if (ReadWholeFile(fileName, text, &reason) && HoldsControlBytes(text)) reason = "not a text file";
    if (!reason.empty()) {
        if (error) *error = reason;
        return false;
    }
    for (std::string& line : TextToLines(text)) list.push_back({std::move(line), false});
    return true;
}

bool SaveMusicList(const std::string& fileName, const TMusicList& list, std::string* error) {
    std::string text;
    for (const TMusicItem& item : list) text += item.Path + "\r\n";
    return SaveFileAtomic(fileName, text, error);
}

TMusicList FindMusicFiles(const std::string& folder) {
    std::vector<std::string> paths;
    FindFilesByExt(paths, folder, {".mp3"}, 2);
    TMusicList list;
    for (std::string& p : paths) list.push_back({std::move(p), true});
    return list;
}

std::vector<std::string> CheckedMusicFiles(const TMusicList& list) {
    std::vector<std::string> paths;
    for (const TMusicItem& item : list)
        if (item.Checked) paths.push_back(item.Path);
    return paths;
}
