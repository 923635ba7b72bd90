/*
 * Follows lists through their life on disk: naming, saving, registering in the master list,
 * renaming, merging, splitting, updating from folders and removal. A save writes the list file and
 * then brings the entry in the master list in line, so most tests check the file, the entry and
 * the cache folder together. Several list objects often work on the same album; they share entries
 * through the MasterList pointer, or read them from disk with OpenMasterList. Files are damaged or
 * deleted between steps to show which data a save or clean-up must keep.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ListFixture.h"

namespace fs = std::filesystem;

TEST(ListSet, AlbumFolderNames) {
    TTempDir d;
    TMyPictList l;
    // The name is trimmed and the dot replaced, so " a.b " gives the folder a_b.
    l.SetAlbumFolders("tovarel", d.Path, "", " a.b ");
    EXPECT_EQ(l.GetAlbumFolder(), d / "tovarel/a_b/");
    EXPECT_EQ(l.GetTempFolder(), d / "tovarel/a_b/_temp/");
    EXPECT_EQ(l.GetCacheRoot(), d / "tovarel/a_b/_cache/");
    EXPECT_EQ(l.GetListName(), "_master");
    // The cache folder already exists after SetAlbumFolders, before anything is saved.
    EXPECT_TRUE(fs::is_directory(l.GetCacheRoot()));
    TMyPictList e;
    // A blank name adds no folder level, so the lists lie directly in the program folder, and
    // "Album" is the name shown.
    e.SetAlbumFolders("tovarel", d.Path, "", "  ");
    EXPECT_EQ(e.GetAlbumFolder(), d / "tovarel/");
    EXPECT_EQ(e.AlbumName(), "Album");
}

TEST(ListSet, ListNamesFromFolders) {
    // The cases change names by their form: a leading digit gets a prefix, a leading underscore
    // gets one at the end too, "my.trip.d" loses its last part and has the other dot replaced, and
    // the root becomes "_".
    TAlbum a;
    struct Case {
        const char* Folder;
        const char* Name;
    } cases[] = {{"/x/2009", "ALB_2009"},
                 {"/x/_Temp", "_Temp_"},
                 {"/x/Photos", "Photos"},
                 {"/x/my.trip.d", "my_trip"},
                 {"/", "_"}};
    for (const auto& c : cases) {
        std::string n, sub;
        ASSERT_TRUE(a.List.MakeListName(c.Folder, n, false, sub));
        EXPECT_EQ(n, c.Name) << c.Folder;
        EXPECT_EQ(sub, n + "/");
    }
    // The name is now taken by a file in the album folder, so a folder of the same name elsewhere
    // gets a number.
    Touch(a.Album("Photos.jpe"));
    std::string n, sub;
    a.List.MakeListName("/y/Photos", n, false, sub);
    EXPECT_EQ(n, "Photos_1");
    // In browse mode no cache sub-folder is handed out, while otherwise it is the list name with a
    // slash.
    a.List.BrowseMode = true;
    a.List.MakeListName("/y/Other", n, false, sub);
    EXPECT_EQ(sub, "");
}

TEST(ListSet, SaveRegistersAndEmptyListRemoves) {
    TAlbum a;
    ASSERT_TRUE(a.Save(a.List, "Photos", {"a.jpg", "b.jpg"}));
    EXPECT_TRUE(fs::exists(a.Album("Photos.jpe")));
    EXPECT_TRUE(fs::exists(a.Album("_master.jpe")));
    ASSERT_EQ(a.Entries(), (std::vector<std::string>{"Photos.jpe"}));
    const TPictInfo& e = *a.Master.Doc.Table.Picts[0];
    // The first registered list gets id 1, its name is kept in Exif.Model and its source folder in
    // EditText without the closing slash.
    EXPECT_EQ(e.Id, 1);
    EXPECT_EQ(e.Exif.Model, "Photos");
    EXPECT_EQ(e.EditText, a.Dir / "pics/Photos");
    // the master list on disk holds the entry
    TMyPictList again;
    again.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    ASSERT_TRUE(again.OpenMasterList());
    EXPECT_TRUE(again.MasterLoaded());
    ASSERT_EQ(again.Doc.Table.Picts.size(), 1u);

    // saved again: updated, not added
    ASSERT_TRUE(a.List.SaveList());
    EXPECT_EQ(a.Entries().size(), 1u);

    // a list that has become empty goes with its cache, side file and entry
    Touch(a.Album("Photos.ini"));
    // The cache path is taken now, while the list still exists, to be checked after its removal.
    std::string cache = a.List.GetListCacheFolder();
    ASSERT_TRUE(fs::is_directory(cache));
    // A list without pictures is not written as an empty file; the save deletes what belongs to
    // it.
    a.List.Doc.Table.Picts.clear();
    a.List.SaveList();
    EXPECT_FALSE(fs::exists(a.Album("Photos.jpe")));
    EXPECT_FALSE(fs::exists(a.Album("Photos.ini")));
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(a.Entries().empty());
}

// A list file that cannot be read is no list that has become empty: an empty save under its name
// keeps it, its side file and its entry; a save with pictures moves it aside as name.damaged.
TEST(ListSet, AListThatCannotBeReadIsKeptBySaves) {
    TAlbum a;
    ASSERT_TRUE(a.Save(a.List, "Photos", {"a.jpg", "b.jpg"}));
    const std::string path = a.Album("Photos.jpe");
    Touch(a.Album("Photos.ini"));
    // The folder count (the third text line) made a word.
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::string file(bytes.begin(), bytes.end());
    size_t at = file.find(a.Dir / "pics/Photos");
    ASSERT_NE(at, std::string::npos);
    // The inner search finds the end of the line with the folder path, the outer one the end of
    // the line after it, and + 1 steps to the start of the count. The check below makes sure that
    // a digit is hit.
    at = file.find('\n', file.find('\n', at) + 1) + 1;
    ASSERT_TRUE(file[at] >= '0' && file[at] <= '9') << file.substr(at, 10);
    file[at] = 'x';
    WriteBytes(path, std::vector<uint8_t>(file.begin(), file.end()));

    TMyPictList list;
    list.MasterList = &a.Master;
    list.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    EXPECT_FALSE(list.LoadListFile(path));
    EXPECT_NE(list.LastError().find(path), std::string::npos) << list.LastError();
    // The failed load left the object empty, and with the name set it looks just like a list whose
    // pictures were all removed. The save has to refuse instead of deleting the file.
    list.UseListName("Photos");
    EXPECT_FALSE(list.SaveList());
    EXPECT_NE(list.LastError().find(path), std::string::npos) << list.LastError();
    const std::vector<uint8_t> after = ReadBytes(path);
    // The bytes are compared with the damaged content, so neither a deletion nor a rewrite would
    // pass.
    EXPECT_EQ(std::string(after.begin(), after.end()), file);
    EXPECT_TRUE(fs::exists(a.Album("Photos.ini")));
    EXPECT_EQ(a.Entries(), (std::vector<std::string>{"Photos.jpe"}));

    // This time there are pictures to write, so the unreadable file makes room but keeps its bytes
    // under the other name.
    ASSERT_TRUE(a.Save(list, "Photos", {"a.jpg"}));
    const std::vector<uint8_t> aside = ReadBytes(path + ".damaged");
    EXPECT_EQ(std::string(aside.begin(), aside.end()), file);
    TPicLS back;
    EXPECT_TRUE(ReadListFile(back, path));
}

TEST(ListSet, RenameOnSaveAndSaveAs) {
    TAlbum a;
    ASSERT_TRUE(a.Save(a.List, "A", {"a.jpg"}));
    // The callback gets the name by reference and may change it just before the file is written.
    a.List.OnSaveCurAlbum = [](TMyPictList&, std::string& name) {
        if (name == "A") name = "B";
    };
    ASSERT_TRUE(a.List.SaveList());
    EXPECT_TRUE(fs::exists(a.Album("B.jpe")));
    // The renamed save is a new list: A keeps its file and entry, and B comes in front of it with
    // id 2.
    EXPECT_EQ(a.Entries(), (std::vector<std::string>{"B.jpe", "A.jpe"}));
    EXPECT_EQ(a.Master.Doc.Table.Picts[0]->Id, 2);
    a.List.OnSaveCurAlbum = nullptr;
    // The slash and the colon cannot stay in a file name and become underscores, in the entry as
    // well.
    ASSERT_TRUE(a.List.SaveListAs("a/b:c"));
    EXPECT_TRUE(fs::exists(a.Album("a_b_c.jpe")));
    EXPECT_EQ(a.Entries().front(), "a_b_c.jpe");
    EXPECT_EQ(a.Master.Doc.Table.Picts[0]->Exif.Model, "a_b_c");
    std::string path;
    // The folder is given with a closing slash although entries store it without one.
    EXPECT_NE(a.List.FindMasterEntryByFolder(a.Dir / "pics/A/", &path), nullptr);
}

TEST(ListSet, CleanCacheRemovesOrphansAfterALoad) {
    TAlbum a;
    ASSERT_TRUE(a.Save(a.List, "Keep", {"k.jpg"}));
    TMyPictList other;
    other.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    other.MasterList = nullptr;
    ASSERT_TRUE(a.Save(other, "Orphan", {"o.jpg"}));  // not registered: no master list given
    // The orphan gets a cache folder as well, so that the clean-up has both a file and a folder to
    // remove.
    fs::create_directories(a.Master.GetCacheRoot() + "Orphan");
    ASSERT_TRUE(fs::exists(a.Album("Orphan.jpe")));
    // the master list of this run was never loaded: nothing is cleaned
    a.Master.CleanCache();
    EXPECT_TRUE(fs::exists(a.Album("Orphan.jpe")));

    // This object reads the entries from disk, where Keep is registered and Orphan is not. That
    // makes it fit to decide what has no entry.
    TMyPictList loaded;
    loaded.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    ASSERT_TRUE(loaded.OpenMasterList());
    ASSERT_TRUE(loaded.MasterLoaded());
    loaded.CleanCache();
    EXPECT_FALSE(fs::exists(a.Album("Orphan.jpe")));
    EXPECT_FALSE(fs::exists(a.Master.GetCacheRoot() + "Orphan"));
    EXPECT_TRUE(fs::exists(a.Album("Keep.jpe")));
    EXPECT_TRUE(fs::exists(a.Master.GetCacheRoot() + "Keep"));
    // The master list has no entry for itself, yet it must not be taken for an orphan.
    EXPECT_TRUE(fs::exists(a.Album("_master.jpe")));
}

TEST(ListSet, RefreshEntriesDropsUnreadableFiles) {
    TAlbum a;
    ASSERT_TRUE(a.Save(a.List, "One", {"a.jpg"}));
    TMyPictList second;
    second.MasterList = &a.Master;
    second.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    ASSERT_TRUE(a.Save(second, "Two", {"b.jpg", "c.jpg"}));
    second.Doc.Header.Title = "Second";
    // The title has to be in the file before the refresh, which reads the list files again.
    ASSERT_TRUE(second.SaveList());
    // Three bytes that form no list: the entry of One is dropped because its file cannot be read.
    WriteBytes(a.Album("One.jpe"), {1, 2, 3});
    a.Master.RefreshListEntries();
    ASSERT_EQ(a.Entries(), (std::vector<std::string>{"Two.jpe"}));
    // The title of the list is shown in the entry instead of its name "Two".
    EXPECT_EQ(a.Master.Doc.Table.Picts[0]->Exif.Model, "Second");
    EXPECT_EQ(a.Master.Doc.Table.Picts[0]->EntryCount, 2);
}

TEST(ListSet, MergeListFilesAndInsert) {
    TAlbum a;
    ASSERT_TRUE(a.Save(a.List, "T", {"a.jpg", "b.jpg"}));
    TMyPictList s;
    s.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    s.MasterList = &a.Master;
    ASSERT_TRUE(a.Save(s, "S", {"p.jpg", "q.jpg", "r.jpg"}));
    // The result is the number of pictures taken from the second file: 2 + 3 gives the 5 read back
    // below.
    EXPECT_EQ(a.List.MergeListFiles(a.Album("T.jpe"), a.Album("S.jpe"), -1), 3);
    TPicLS back;
    ASSERT_TRUE(ReadListFile(back, a.Album("T.jpe")));
    EXPECT_EQ(back.Table.Picts.size(), 5u);
    EXPECT_FALSE(fs::exists(a.List.GetTempFolder() + "@@merge.jpe"));
    // A missing source adds nothing and gives 0.
    EXPECT_EQ(a.List.MergeListFiles(a.Album("T.jpe"), a.Album("missing.jpe"), -1), 0);

    auto paste = BuildFromFolder(a.Dir / "pics/S", KnownPictExtensions(), 1);
    a.List.Doc.Header.SortKey = 6;
    // The merge worked on the files, so the list in memory still had its 2 pictures; the 3 pasted
    // ones bring it to 5. Inserting at a position also turns the sorting off.
    ASSERT_TRUE(a.List.InsertDocument(std::move(paste), 0));
    EXPECT_EQ(a.List.Doc.Header.SortKey, 0);
    EXPECT_EQ(a.List.Doc.Table.Picts.size(), 5u);
}

// A tree folder's pictures and sub-folders whose names hold a line break are left out of its list
// set, and noted by path for the window to name; a second visit notes them again.
TEST(ListSet, ATreeFolderNotesTheNamesItCannotList) {
    TAlbum a;
    const std::string folder = a.Dir / "tree/Lines";
    Touch(folder + "/a.jpg");
    Touch(folder + "/two\nlines.jpg");
    Touch(folder + "/cr\rname.jpg");
    fs::create_directories(folder + "/sub\nfolder");
    // Names noted earlier in the same process are taken away first, so that the comparison below
    // sees those of this folder alone.
    TakeUnlistableNames();
    ASSERT_TRUE(a.List.OpenTreeFolder(folder));
    for (const auto& p : a.List.Doc.Table.Picts) EXPECT_EQ(p->FileName.find_first_of("\r\n"), std::string::npos);
    // The paths come in sorted order, files and folders mixed, and not in the order in which they
    // were created above.
    const std::vector<std::string> expected{folder + "/cr\rname.jpg", folder + "/sub\nfolder",
                                            folder + "/two\nlines.jpg"};
    EXPECT_EQ(TakeUnlistableNames(), expected);
    EXPECT_TRUE(TakeUnlistableNames().empty()) << "taken once";

    // The list now exists, so this visit takes the refreshing path and must note the names again.
    TMyPictList again;
    again.MasterList = &a.Master;
    again.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    ASSERT_TRUE(again.OpenTreeFolder(folder));
    EXPECT_EQ(TakeUnlistableNames(), expected);
}

TEST(ListSet, TreeFolderOpensThenRefreshes) {
    TAlbum a;
    std::string folder = a.Dir / "tree/Holiday";
    Touch(folder + "/a.jpg");
    Touch(folder + "/b.jpg");
    fs::create_directories(folder + "/sub");
    ASSERT_TRUE(a.List.OpenTreeFolder(folder));
    EXPECT_EQ(a.List.GetListName(), "Holiday");
    ASSERT_EQ(a.Entries(), (std::vector<std::string>{"Holiday.jpe"}));
    EXPECT_EQ(a.List.Doc.Table.Picts.size(), 3u);  // the sub-folder entry and two pictures
    // The sub-folder entry takes an id as well, so three records bring the counter to 3.
    EXPECT_EQ(a.Master.Doc.Header.IdCounter, 3);
    fs::remove(folder + "/b.jpg");
    Touch(folder + "/c.jpg");
    TMyPictList again;
    again.MasterList = &a.Master;
    again.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    ASSERT_TRUE(again.OpenTreeFolder(folder));
    auto& P = again.Doc.Table.Picts;
    // The deleted b.jpg stays in the list beside the sub-folder, a.jpg and the new c.jpg, which
    // makes four.
    ASSERT_EQ(P.size(), 4u);
    int missing = 0;
    for (const auto& p : P) {
        if (p->FileName == "b.jpg") {
            // The vanished picture is marked in EditText and selected, so the user can find and
            // remove it.
            EXPECT_EQ(p->EditText, "\x19");
            EXPECT_EQ(p->Selected, 1);
            ++missing;
        }
        if (p->FileName == "c.jpg") {
            // The known records keep their ids, and the new picture gets the next one from the
            // counter of the master list.
            EXPECT_EQ(p->Id, 4);
        }
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(a.Master.Doc.Header.IdCounter, 4);
    EXPECT_EQ(a.Entries().size(), 1u);
}

TEST(ListSet, SplitByFolderRegistersEachFolder) {
    TAlbum a;
    Touch(a.Dir / "mix/x/1.jpg");
    Touch(a.Dir / "mix/y/2.jpg");
    Touch(a.Dir / "mix/y/3.jpg");
    // The scan goes two levels deep, since the pictures lie in x and y and none in mix itself.
    a.List.Doc = std::move(*BuildFromFolder(a.Dir / "mix", KnownPictExtensions(), 2));
    a.List.UseListName("Mix");
    // The result is the number of lists made. The list being split keeps its three pictures and is
    // not saved, so x and y are the two entries.
    EXPECT_EQ(a.List.SplitListByFolder(false), 2);
    EXPECT_EQ(a.List.Doc.Table.Picts.size(), 3u);
    EXPECT_TRUE(fs::exists(a.Album("x.jpe")));
    EXPECT_TRUE(fs::exists(a.Album("y.jpe")));
    TPicLS y;
    ASSERT_TRUE(ReadListFile(y, a.Album("y.jpe")));
    EXPECT_EQ(y.Table.Picts.size(), 2u);
    EXPECT_EQ(a.Entries().size(), 2u);

    // Discarding removes the lists of the album with their entries, and the object goes on with an
    // album of another name.
    EXPECT_TRUE(a.List.DiscardAlbum(true));
    EXPECT_FALSE(fs::exists(a.Album("x.jpe")));
    EXPECT_FALSE(fs::exists(a.Album("y.jpe")));
    EXPECT_TRUE(a.Entries().empty());
    EXPECT_EQ(a.List.AlbumName(), "_@@shell");
}

TEST(ListSet, UpdateFromFolderAndAddFiles) {
    TAlbum a;
    ASSERT_TRUE(a.Save(a.List, "Up", {"a.jpg", "b.jpg"}));
    std::string folder = a.Dir / "pics/Up";
    fs::remove(folder + "/b.jpg");
    Touch(folder + "/c.jpg");
    Touch(folder + "/d.jpg");
    // The result counts the pictures added, c and d; the removal of b is not part of it.
    EXPECT_EQ(a.List.UpdateListFromFolder(a.Album("Up.jpe"), folder), 2);
    std::vector<std::string> names;
    for (const auto& p : a.List.Doc.Table.Picts) names.push_back(p->FileName);
    // Sorted because the order after an update is not what is tested here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "c.jpg", "d.jpg"}));
    // Whatever is still in the temporary folder is a failure, named by its path. The folder itself
    // has to exist, or the iterator throws.
    for (auto& e : fs::directory_iterator(a.List.GetTempFolder())) ADD_FAILURE() << e.path();

    TMyPictList fresh;
    fresh.MasterList = &a.Master;
    fresh.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    Touch(a.Dir / "drop/x.jpg");
    Touch(a.Dir / "drop/y.jpg");
    // The object has no list yet, so one is made and named after the folder of the dropped files,
    // then saved and put in front of the other entries.
    EXPECT_EQ(fresh.AddFiles({a.Dir / "drop/x.jpg", a.Dir / "drop/y.jpg"}), 2);
    EXPECT_EQ(fresh.GetListName(), "drop");
    EXPECT_TRUE(fs::exists(a.Album("drop.jpe")));
    EXPECT_EQ(a.Entries().front(), "drop.jpe");
}
