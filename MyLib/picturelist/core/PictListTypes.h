#pragma once
// The records of a picture-list document: directories, groups, the list header, the table and the document.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/core/Drives.h"
#include "pictinfo/core/PictInfo.h"

struct TDirMap {
    std::string Path;  // with trailing "/"
    int32_t Count = 0;
};

struct TSortPict {
    int32_t KeyValue1 = 0;
    int32_t KeyValue2 = 0;
    int32_t First = 0;
    int32_t Last = 0;
    int32_t TopRow = 0;
    int32_t BottomRow = 0;
    int32_t Count = 0;
    std::string Caption;
    int16_t Year = 0;
    uint8_t Month = 0;
    uint8_t Day = 0;
    PPictInfo CoverPict = nullptr;
    uint8_t GroupKind = 0;
};

// The list header (line 3 of the album text and the texts around it).
struct TMasterKey {
    std::string Version = "0400";
    uint16_t SortKey = 0;
    uint8_t SortGrouped = 0;
    uint8_t SortMarked = 0;
    uint8_t SortAscend = 1;
    int32_t MovieCount = 0;
    int64_t TotalSize = 0;
    int32_t IdCounter = 0;
    uint8_t AlbumKind = 0;
    uint8_t CacheThumbs = 0;  // 1: thumbnails live in the cache folder, not in the file
    uint16_t Value9 = 0;
    uint16_t Value10 = 0;
    std::string HeaderText;
    std::array<int32_t, 6> KindCounts{};
    int32_t ViewPos = 0;
    int32_t CoverId = 0;
    // texts of the lines around the header
    std::string BaseFolder;  // without trailing delimiter
    std::string CacheName;
    std::string ListText;
    std::string FolderNames;
    std::string SourcePath;
    std::string Title;
    std::string Description;
    std::string Comment;
    TDriveData Drive1, Drive2;
    bool FixedDrive = true;
};

// Progress of a long pass: step count, stop flag and the message pump, all optional.
struct TListProgress {
    std::function<void(int)> SetPosition;
    std::function<bool()> Stopped;
    std::function<void()> Pump;
};

struct TPIOTBL {
    std::string ListName;
    std::string Text1, Text2;  // carried with the table, not used here
    std::string BaseFolder;
    std::string CacheFolder;  // absolute, with trailing "/"
    int32_t IdBase = 0;
    std::vector<TDirMap> Dirs;
    TPictList Picts;
    uint8_t FollowLinks = 0;
    TListProgress* Progress = nullptr;
};

struct TPicLS {
    std::string FilePath;
    TPIOTBL Table;
    std::vector<TSortPict> Groups;
    TPictList Folded;
    TMasterKey Header;
    int32_t PasteStart = 0;
    int32_t PasteCount = 0;
};

constexpr char kSepField = '\x19';  // picture and directory lines
constexpr char kSepList = '\x17';   // header, drive and group lines
constexpr char kSepLines = '\x05';  // comment lines

// A pending folder picture: made when a list of exactly that one folder is next saved.
struct TFolderImageRequest {
    std::string Folder;  // without trailing delimiter; empty: none
    int32_t Number = 0;
    void Request(const std::string& folder, int32_t number);
    // Writes the picture into cacheRoot/"@@SubImg" when the document matches; true when written.
    bool MakeRequested(const TPicLS& doc, const std::string& cacheRoot);
};
