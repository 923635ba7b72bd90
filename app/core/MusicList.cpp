#include "app/core/MusicList.h"

#include "base/core/AtomicFile.h"
#include "base/core/FileOps.h"
#include "base/core/IntParse.h"
#include "base/core/TextUtils.h"

std::string MusicChecksToText(const TMusicList& list) {
    std::vector<std::string> indices;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Checked) indices.push_back(std::to_string(i));
    return JoinList(indices, std::string(1, kListSeparator));
}

void MusicChecksFromText(TMusicList& list, const std::string& text) {
    for (TMusicItem& item : list) item.Checked = false;
    if (text.empty()) return;
    for (const std::string& piece : SplitToList(text, std::string(1, kListSeparator))) {
        int32_t i;
        if (TryStrToInt(piece, i) && i >= 0 && static_cast<size_t>(i) < list.size()) list[i].Checked = true;
    }
}

bool LoadMusicList(const std::string& fileName, TMusicList& list) {
    list.clear();
    std::string text;
    if (!ReadWholeFile(fileName, text)) return false;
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
