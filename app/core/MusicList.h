#pragma once
// The music list of the preferences: the files on "MusicLS.ini", one path a line, and their check
// marks, which the settings keep apart as the indices of the checked lines.
#include <cstddef>
#include <string>
#include <vector>

struct TMusicItem {
    std::string Path;
    bool Checked = false;

    bool operator==(const TMusicItem&) const = default;
};

using TMusicList = std::vector<TMusicItem>;

// The indices of the checked items in ascending order, joined by the list separator.
std::string MusicChecksToText(const TMusicList& list);
// Unchecks every item, then checks those the text names; pieces that are not numbers are ignored.
// Returns how many indices lie outside the list (checked music the list no longer holds).
size_t MusicChecksFromText(TMusicList& list, const std::string& text);

// The paths of the file, unchecked; false when there is no such file (error empty) or when it
// cannot be read whole or holds control bytes no list of paths has (the reason in *error). The
// list is then empty.
bool LoadMusicList(const std::string& fileName, TMusicList& list, std::string* error = nullptr);
// The paths one a line, written atomically.
bool SaveMusicList(const std::string& fileName, const TMusicList& list, std::string* error = nullptr);
// Every ".mp3" of the folder and of its sub-folders one level deep, all checked.
TMusicList FindMusicFiles(const std::string& folder);
// The paths of the checked items in list order.
std::vector<std::string> CheckedMusicFiles(const TMusicList& list);
