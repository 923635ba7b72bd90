#pragma once
// The album fixture of the list-set tests.
#include <filesystem>

#include "pictinfo/tests/ExifFixture.h"
#include "picturelist/core/MyPictList.h"

namespace {
void Touch(const std::string& path, size_t size = 10) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, std::vector<uint8_t>(size, 'x'));
}

// An album "Trip" below a temporary data folder with its master list and one list object.
struct TAlbum {
    TTempDir Dir;
    TMyPictList Master;
    TMyPictList List;
    TAlbum() {
        Master.SetAlbumFolders("tovarel", Dir.Path, "", "Trip");
        Master.OpenMasterList();
        List.MasterList = &Master;
        List.SetAlbumFolders("tovarel", Dir.Path, "", "Trip");
    }
    std::string Album(const std::string& n = "") const { return Master.GetAlbumFolder() + n; }
    // a list of the pictures of a folder, named and saved
    bool Save(TMyPictList& l, const std::string& name, const std::vector<std::string>& files) {
        for (const auto& f : files) Touch(Dir / ("pics/" + name + "/" + f));
        auto d = BuildFromFolder(Dir / ("pics/" + name), KnownPictExtensions(), 1);
        l.Doc = std::move(*d);
        l.UseListName(name);
        l.ForceListCacheFolder();
        return l.SaveList();
    }
    // a folder of the pictures (empty files) below the data folder
    std::string Folder(const std::string& name, const std::vector<std::string>& files) {
        std::string f = Dir / ("pics/" + name);
        std::filesystem::create_directories(f);
        for (const auto& n : files) Touch(f + "/" + n);
        return f;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> n;
        for (const auto& p : Master.Doc.Table.Picts) n.push_back(p->FileName);
        return n;
    }
};
}  // namespace
