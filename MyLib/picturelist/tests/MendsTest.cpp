// Faults of the list, album and EXIF code that must stay mended: one row each.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "pictinfo/tests/ExifFixture.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/ExifTexts.h"
#include "picturelist/core/MyPictList.h"

namespace fs = std::filesystem;

namespace {
// Missing parent folders are made first, so rows can name deep paths directly. The content is
// plain "x" bytes, which means a ".jpg" or ".jpe" made here counts by its name and holds no
// picture data.
void Touch(const std::string& path, size_t size = 10) {
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, std::vector<uint8_t>(size, 'x'));
}

// The directory index is stored as given and not checked against a table, which lets a row build a
// record that points outside its document's directories.
UPictInfo Pict(const std::string& name, int32_t id, uint16_t dir = 0) {
    auto p = NewPictInfo();
    p->FileName = name;
    p->Id = id;
    p->DirIndex = dir;
    p->Exif.Kind = 2;
    return p;
}

// An album in a temporary folder: a master list and one list that reports to it. Dir is declared
// first and so is destroyed last, after both lists. List keeps a pointer to Master inside the same
// object, so a TAlbum must stay where it was built and not be copied or moved.
struct TAlbum {
    TTempDir Dir;
    TMyPictList Master, List;
    TAlbum() {
        Master.SetAlbumFolders("tovarel", Dir.Path, "", "A");
        Master.OpenMasterList();
        List.MasterList = &Master;
        List.SetAlbumFolders("tovarel", Dir.Path, "", "A");
    }
    std::string Album(const std::string& n) const { return Master.GetAlbumFolder() + n; }
    // Makes the picture files, scans them into a document and saves that under the given name. The
    // files of earlier calls stay in "pics", so a second call in one album would list them too. A
    // failed ASSERT leaves only this helper; the calling row goes on.
    void SaveList(const std::string& name, const std::vector<std::string>& files) {
        for (const auto& f : files) Touch(Dir / ("pics/" + f));
        List.Doc = std::move(*BuildFromFolder(Dir / "pics", KnownPictExtensions(), 1));
        List.UseListName(name);
        List.ForceListCacheFolder();
        ASSERT_TRUE(List.SaveList());
    }
};

// Makes every write of more than a few bytes fail, as on a full disk or a read-only folder.
struct TFailingWrites {
    // Filled only in the root branch, and read back by the destructor only there.
    rlimit Old{};
    sighandler_t OldSig;
    std::string Folder;
    // An ordinary user is stopped by taking the write permission off the folder, so no file can be
    // created or renamed in it. Root is not held back by permission bits, so there the file size
    // limit is lowered instead.
    explicit TFailingWrites(const std::string& folder) : Folder(folder) {
        if (geteuid() != 0) {
            chmod(folder.c_str(), 0555);
        } else {
            getrlimit(RLIMIT_FSIZE, &Old);
            // Only the soft limit changes. The hard limit keeps its old value, so the destructor
            // can raise the soft one again. The limit holds for the whole process, not just for
            // files in this folder.
            rlimit small = Old;
            small.rlim_cur = 512;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // Writing past the size limit raises SIGXFSZ, whose default action ends the process.
        // Ignored, the write returns an error instead, which is what the code under test has to
        // handle.
        OldSig = signal(SIGXFSZ, SIG_IGN);
    }
    // Rows keep this object in an inner block, so writing works again before the files are
    // compared and the temporary folder is cleared.
    ~TFailingWrites() {
        if (geteuid() != 0) chmod(Folder.c_str(), 0755);
        else setrlimit(RLIMIT_FSIZE, &Old);
        signal(SIGXFSZ, OldSig);
    }
};

// A list file whose cache-folder line holds the given text.
void ListWithCacheName(const std::string& path, const std::string& cacheName) {
    // The file is written directly, not through a TMyPictList, so the cache name is the text the
    // row gives and the master list gains no entry for it.
    TPicLS d;
    d.Table.Dirs.push_back({"/p/", 1});
    d.Table.Picts.push_back(Pict("a.jpg", 1));
    d.Header.CacheName = cacheName;
    ASSERT_TRUE(WriteListFile(d, path, nullptr, nullptr));
}

// A master list whose entries name files outside the album ("../" paths, a link out) and one
// real list; the discard deletes the real list and none of the others.
void DamagedMasterDeletesNothingOutside(const std::function<void(TMyPictList&)>& discard) {
    TAlbum a;
    a.SaveList("Trip", {"a.jpg"});
    ASSERT_TRUE(fs::exists(a.Album("Trip.jpe")));
    // The .ini shares its stem with the .txt, so a discard that also removes files belonging to a
    // list would be noticed here as well.
    std::string victim = a.Dir / "victim/keep.txt", victimIni = a.Dir / "victim/keep.ini";
    Touch(victim);
    Touch(victimIni);
    Touch(a.Dir / "victim/folder/inner.jpe");
    fs::create_symlink(victim, a.Album("Link.jpe"));
    // The path from the album folder to the victim folder. Joined to the album folder it leads to
    // files that really exist, so a deletion that trusted the entry would succeed and be seen.
    const std::string up = fs::relative(a.Dir / "victim", a.Master.GetAlbumFolder()).string();
    TPicLS master;
    ASSERT_TRUE(ReadListFile(master, a.Album("_master.jpe"), nullptr));
    // Five ways out of the album: a plain file, a .jpe one folder deeper, a long climb that stops
    // at the disk root and then follows the absolute path, a folder in place of a file, and a link
    // with a harmless name. Ids start at 101, since the table already holds the entry for "Trip".
    for (const std::string& name :
         {up + "/keep.txt", up + "/folder/inner.jpe", std::string("../../../../../../../..") + victim, up + "/folder",
          std::string("Link.jpe")})
        master.Table.Picts.push_back(Pict(name, int32_t(master.Table.Picts.size()) + 100));
    ASSERT_TRUE(WriteListFile(master, a.Album("_master.jpe"), nullptr, nullptr));

    // A second list object has to read the file, because a.Master still holds the undamaged
    // entries in memory.
    TMyPictList m;
    m.SetAlbumFolders("tovarel", a.Dir.Path, "", "A");
    ASSERT_TRUE(m.OpenMasterList());
    // One real entry plus five damaged ones. If reading dropped the bad names, the checks below
    // would pass without the discard ever meeting them.
    ASSERT_EQ(m.Doc.Table.Picts.size(), 6u) << "the damaged entries are read";
    discard(m);
    // Shows that the discard really deleted something, so the surviving files below are not the
    // result of a call that did nothing.
    EXPECT_FALSE(fs::exists(a.Album("Trip.jpe"))) << "the album's own list goes";
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_TRUE(fs::exists(victimIni));
    EXPECT_TRUE(fs::exists(a.Dir / "victim/folder/inner.jpe"));
}

// Name describes what must hold and also becomes part of the test's name, so two rows may not
// differ in punctuation alone.
struct TMend {
    const char* Name;
    std::function<void()> Run;
};

const TMend kMends[] = {
    {"failed list write keeps the old file, its cache and its master entry",
     [] {
         TAlbum a;
         a.SaveList("Keep", {"a.jpg", "b.jpg"});
         auto before = ReadBytes(a.Album("Keep.jpe"));
         auto master = ReadBytes(a.Album("_master.jpe"));
         std::string cache = a.List.GetListCacheFolder();
         ASSERT_TRUE(fs::is_directory(cache));
         // The document now differs from the file, so if the write did get through, the byte
         // comparison below would show it.
         a.List.Doc.Table.Picts.pop_back();
         bool ok;
         {
             TFailingWrites fail(a.Master.GetAlbumFolder());
             // The result is kept and checked after the block, when writing works again.
             ok = a.List.SaveList();
         }
         EXPECT_FALSE(ok);
         EXPECT_FALSE(a.List.LastError().empty());
         EXPECT_EQ(ReadBytes(a.Album("Keep.jpe")), before);
         EXPECT_TRUE(fs::is_directory(cache));
         // The entry is checked twice: here in the memory of the master list, and below in the
         // bytes of its file.
         ASSERT_EQ(a.Master.Doc.Table.Picts.size(), 1u);
         EXPECT_EQ(a.Master.Doc.Table.Picts[0]->FileName, "Keep.jpe");
         EXPECT_EQ(ReadBytes(a.Album("_master.jpe")), master);
         // no temporary files are left behind
         for (auto& e : fs::directory_iterator(a.Master.GetAlbumFolder()))
             EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
     }},
    {"a failed master write deletes nothing",
     [] {
         TAlbum a;
         a.SaveList("Keep", {"a.jpg"});
         // Brings the clean-up that goes with saving into play; without it the row could pass just
         // because there was nothing to delete.
         a.Master.CleanUpOnSave = true;
         auto master = ReadBytes(a.Album("_master.jpe"));
         {
             TFailingWrites fail(a.Master.GetAlbumFolder());
             EXPECT_FALSE(a.Master.SaveMasterList());
         }
         EXPECT_EQ(ReadBytes(a.Album("_master.jpe")), master);
         EXPECT_TRUE(fs::exists(a.Album("Keep.jpe")));
     }},
    {"a master list that failed to load deletes nothing, even after it was written",
     [] {
         TAlbum a;
         a.SaveList("One", {"a.jpg"});
         Touch(a.Master.GetCacheRoot() + "One/1.jpe");
         // A JPEG start marker followed at once by the end marker: the file exists and begins like
         // a picture, but has no room for list data.
         WriteBytes(a.Album("_master.jpe"), {0xFF, 0xD8, 0xFF, 0xD9});  // damaged
         TMyPictList m;
         m.SetAlbumFolders("tovarel", a.Dir.Path, "", "A");
         // Opening succeeds even though nothing could be read. MasterLoaded is what tells a
         // damaged master list from one that is really empty, and deleting has to depend on it.
         EXPECT_TRUE(m.OpenMasterList());
         EXPECT_FALSE(m.MasterLoaded());
         EXPECT_TRUE(m.Doc.Table.Picts.empty());
         m.CleanUpOnSave = true;
         // To an empty list every file and cache folder of the album looks unused. The clean-up is
         // tried before and after the save, because writing the empty list must not make it count
         // as loaded.
         m.CleanCache();
         m.SaveMasterList();
         m.CleanCache();
         EXPECT_TRUE(fs::exists(a.Album("One.jpe")));
         EXPECT_TRUE(fs::exists(a.Master.GetCacheRoot() + "One/1.jpe"));
     }},
    {"cache folders named outside the cache root are not deleted",
     [] {
         TAlbum a;
         std::string root = a.Master.GetCacheRoot();
         Touch(root + "other/1.jpe");
         Touch(a.Dir / "victim/keep.txt");
         // Climbing paths, an absolute path, names that stand for the root itself such as "./",
         // and one that starts with a plain name and then climbs out. In each case the list file
         // must go while the folders stay.
         for (std::string bad : {std::string("../../../victim"), a.Dir / "victim", std::string(""), std::string("/"),
                                 std::string(".."), std::string("./"), std::string("x/../../other")}) {
             // Written anew on each pass, since the removal below deletes it.
             ListWithCacheName(a.Album("Bad.jpe"), bad);
             a.List.RemoveListFile(a.Album("Bad.jpe"));
             EXPECT_FALSE(fs::exists(a.Album("Bad.jpe"))) << bad;
             EXPECT_TRUE(fs::exists(a.Dir / "victim/keep.txt")) << bad;
             EXPECT_TRUE(fs::exists(root + "other/1.jpe")) << bad;
             EXPECT_TRUE(fs::is_directory(root)) << bad;
         }
         // a plain name inside the root is deleted
         Touch(root + "Mine/1.jpe");
         // The counterpart to the loop: here the cache folder does go, which proves that
         // RemoveListFile deletes folders at all.
         ListWithCacheName(a.Album("Mine.jpe"), "Mine/");
         a.List.RemoveListFile(a.Album("Mine.jpe"));
         EXPECT_FALSE(fs::exists(root + "Mine"));
     }},
    {"ExtractFolder without move copies the records",
     [] {
         auto doc = std::make_unique<TPicLS>();
         doc->Table.Dirs = {{"/a/", 1}, {"/b/", 2}};
         doc->Table.Picts.push_back(Pict("x.jpg", 1, 0));
         doc->Table.Picts.push_back(Pict("y.jpg", 2, 1));
         doc->Table.Picts.push_back(Pict("z.jpg", 3, 1));
         // Gives one record data that it owns through a pointer, so the copy has to handle more
         // than plain fields.
         doc->Table.Picts[1]->Exif.Detail = std::make_unique<ExifData>();
         auto part = ExtractFolder(*doc, "/b/", false);
         ASSERT_EQ(part->Table.Picts.size(), 2u);
         EXPECT_EQ(doc->Table.Picts.size(), 3u);
         EXPECT_EQ(doc->Table.Picts[1]->DirIndex, 1);  // the source keeps its directory
         // "/b/" was index 1 in the source but is the first directory of the part, so the copied
         // record's index changes from 1 to 0.
         EXPECT_EQ(part->Table.Picts[0]->DirIndex, 0);
         for (const auto& p : part->Table.Picts)
             for (const auto& q : doc->Table.Picts) EXPECT_NE(p.get(), q.get());
         part.reset();  // freed once each: AddressSanitizer watches this
         // If the part had shared this record, it would already be freed here and the write would
         // touch dead memory.
         doc->Table.Picts[1]->Keyword = "still here";
         doc.reset();
     }},
    {"a failing MergePicLS moves its records one by one",
     [] {
         TPicLS target;
         target.Table.Dirs = {{"/t/", 1}};
         target.Table.Picts.push_back(Pict("a.jpg", 1));
         auto src = std::make_unique<TPicLS>();
         src->Table.Dirs = {{"/s/", 3}};
         src->Table.Picts.push_back(Pict("p.jpg", 1));
         // The source has one directory, so index 7 names none. The record stands between two good
         // ones: "p.jpg" comes before it, and still must not stay in the target.
         src->Table.Picts.push_back(Pict("q.jpg", 2, 7));  // outside the directory table
         src->Table.Picts.push_back(Pict("r.jpg", 3));
         // 0 means the merge was refused; a merge that adds records returns 1, and one that finds
         // only duplicates returns 2. The source is handed over in either case, so the caller
         // cannot use it afterwards.
         EXPECT_EQ(MergePicLS(target, std::move(src), -1, false), 0);
         // every record had one owner at each step: the source's were freed once, the target's stay
         ASSERT_EQ(target.Table.Picts.size(), 1u);
         EXPECT_EQ(target.Table.Picts[0]->FileName, "a.jpg");
         // Frees the remaining record inside the row, where a second owner would show up at once.
         target.Table.Picts.clear();
     }},
    {"a file name holding \":\" round-trips",
     [] {
         TTempDir d;
         TPicLS doc;
         doc.Table.Dirs.push_back({"/p/", 2});
         doc.Table.Picts.push_back(Pict("12:30:00 party.jpg", 1));
         doc.Table.Picts.push_back(Pict("a:b:.jpg", 2));
         // A value after the file name: it comes back intact only if the colons in the name did
         // not shift the fields that follow.
         doc.Table.Picts[0]->Keyword = "k";
         ASSERT_TRUE(WriteListFile(doc, d / "C.jpe", nullptr, nullptr));
         TPicLS back;
         ASSERT_TRUE(ReadListFile(back, d / "C.jpe"));
         EXPECT_EQ(back.Table.Picts[0]->FileName, "12:30:00 party.jpg");
         EXPECT_EQ(back.Table.Picts[0]->Keyword, "k");
         EXPECT_EQ(back.Table.Picts[1]->FileName, "a:b:.jpg");
         EXPECT_EQ(back.Table.Picts[1]->Id, 2);
     }},
    {"picture texts holding CR, LF or a separator read back as they were; other texts are written with blanks; such a "
     "file name is refused",
     [] {
         TTempDir d;
         TPicLS doc;
         doc.Table.Dirs.push_back({"/p/", 1});
         doc.Table.Picts.push_back(Pict("a.jpg", 1));
         TPictInfo& p = *doc.Table.Picts[0];
         p.Exif.Maker = "Evil\r\nEOD";
         // The literal is split because a hex escape takes in all hex digits that follow: "\x195"
         // would be one oversized character instead of \x19 and "5". The "c\x17" "d" below is
         // split for the same reason.
         p.Exif.Model =
             "M\x19"
             "5";
         p.Comment = "link\x17line1\x05line2";
         p.EditText = "\x19";  // the missing-file mark
         // What is replaced depends on the text: in the title the line feed becomes a blank and
         // \x17 stays, while in the header text and the group caption \x17 becomes a blank too.
         doc.Header.Title = "t\ni\x17tle";
         doc.Header.HeaderText = "h\x17x";
         TSortPict g;
         g.Count = 1;
         g.Caption =
             "c\x17"
             "d";
         doc.Groups.push_back(g);
         ASSERT_TRUE(WriteListFile(doc, d / "T.jpe", nullptr, nullptr));
         TPicLS back;
         ASSERT_TRUE(ReadListFile(back, d / "T.jpe"));
         ASSERT_EQ(back.Table.Picts.size(), 1u);
         EXPECT_EQ(back.Table.Picts[0]->Exif.Maker, "Evil\r\nEOD");
         EXPECT_EQ(back.Table.Picts[0]->Exif.Model,
                   "M\x19"
                   "5");
         EXPECT_EQ(back.Table.Picts[0]->EditText, "\x19");
         EXPECT_EQ(back.Table.Picts[0]->Comment, "link\x17line1\x05line2");
         EXPECT_EQ(back.Header.Title, "t i\x17tle");
         EXPECT_EQ(back.Header.HeaderText, "h x");
         EXPECT_EQ(back.Groups[0].Caption, "c d");

         auto before = ReadBytes(d / "T.jpe");
         // A changed file name would no longer match the file on disk, so the write is refused
         // instead of putting a blank there. The earlier list file must keep its bytes.
         doc.Table.Picts[0]->FileName = "bad\nname.jpg";
         std::string err;
         EXPECT_FALSE(WriteListFile(doc, d / "T.jpe", nullptr, &err));
         EXPECT_NE(err.find("cannot be stored"), std::string::npos);
         EXPECT_EQ(ReadBytes(d / "T.jpe"), before);
     }},
    {"a refreshed record whose file came back loses its missing mark",
     [] {
         TTempDir d;
         Touch(d / "f/a.jpg");
         TPicLS doc;
         doc.Table.Dirs.push_back({d / "f/", 1});
         doc.Table.Picts.push_back(Pict("a.jpg", 1));
         // Marked as missing although the file was created above, so the refresh has to take the
         // mark away. The counter equals the highest id in use.
         doc.Table.Picts[0]->EditText = "\x19";
         int32_t counter = 1;
         MergeFolder(doc, d / "f", counter);
         EXPECT_EQ(doc.Table.Picts[0]->EditText, "");
     }},
    {"ids of a scan start at 1, so a one-picture list keeps its thumbnail",
     [] {
         TTempDir d;
         Touch(d / "f/only.jpg");
         auto doc = BuildFromFolder(d / "f", KnownPictExtensions(), 1);
         ASSERT_EQ(doc->Table.Picts.size(), 1u);
         EXPECT_EQ(doc->Table.Picts[0]->Id, 1);
         // The thumbnail is only four bytes long; its size after reading shows whether it was
         // found again under id 1.
         doc->Table.Picts[0]->Thumb = {0xFF, 0xD8, 0xFF, 0xD9};
         ASSERT_TRUE(WriteListFile(*doc, d / "One.jpe", nullptr, nullptr));
         TPicLS back;
         ASSERT_TRUE(ReadListFile(back, d / "One.jpe"));
         EXPECT_EQ(back.Table.Picts[0]->Thumb.size(), 4u);
     }},
    {"EXIF thumbnail beyond offset 32767 and rationals above 32767 read correctly",
     [] {
         TTempDir d;
         ExifFixture f = ExifFixture::Camera(true);
         // Pushes the thumbnail past 32767, the largest signed 16-bit value; an offset kept in 16
         // bits would come back negative.
         f.ThumbPad = 40000;
         // Focal length 35000/1000 gives 35.0 mm and, on the next line, aperture 40000/10000 gives
         // F4.0. Read as signed 16-bit numbers, 35000 would be -30536 and 40000 would be -25536.
         f.Exif[8] = f.Rational(37386, 35000, 1000);
         f.Exif[1] = f.Rational(33437, 40000, 10000);
         WriteBytes(d / "a.jpg", f.Jpeg());
         auto p = NewPictInfo();
         p->Exif.Kind = pkJpegUnread;
         ReadPictExif(d / "a.jpg", *p, true);
         ASSERT_EQ(p->Exif.Kind, pkJpegExif);
         // Offsets inside the EXIF block count from its TIFF header; the record holds positions in
         // the file, so the header's own position is added.
         EXPECT_EQ(p->Exif.ThumbOffset, int32_t(f.TiffStart() + f.ThumbTiffOffset()));
         EXPECT_GT(p->Exif.ThumbOffset, 32767);
         EXPECT_EQ(p->Thumb, f.Thumb);
         EXPECT_EQ(p->Exif.ExifEnd, int32_t(f.TiffStart() + f.Tiff().size()));
         ExifRecDt t;
         PictInfoToExifRecDt(*p, t);
         EXPECT_EQ(t.Texts[10], "35.0mm");
         EXPECT_EQ(t.Texts[6], "F4.0");
     }},
    {"the date rewrite leaves a DateTime entry shorter than 20 bytes, or not ASCII, unchanged",
     [] {
         // A full EXIF date takes 20 bytes: 19 characters and a closing zero. The first entry is
         // too short, the second is a number, and the third is long enough but has the wrong type.
         std::function<FxEntry(const ExifFixture&)> entries[] = {
             [](const ExifFixture& f) { return f.Ascii(306, "2007:01:02", 12); },
             [](const ExifFixture& f) { return f.Long(306, 7); },
             [](const ExifFixture& f) { return f.Undefined(306, std::vector<uint8_t>(24, '1')); },
         };
         for (auto& make : entries) {
             TTempDir d;
             ExifFixture f = ExifFixture::Camera(true);
             f.Ifd0[3] = make(f);
             WriteBytes(d / "a.jpg", f.Jpeg());
             auto before = ReadBytes(d / "a.jpg");
             ExifInfo c;
             AllocExifInfo(c);
             // The date rewrite is asked for as well, and the call must still succeed and set the
             // orientation when the date cannot be replaced.
             EXPECT_EQ(WriteExifOrientation(d / "a.jpg", c, 1, true), 1);
             auto after = ReadBytes(d / "a.jpg");
             // The place of the two-byte orientation value in the file, taken from what the call
             // left in c. Every byte outside these two must equal the original.
             size_t orient = c.TiffStart + c.OrientValueAt;
             for (size_t i = 0; i < after.size(); ++i) {
                 if (i < orient || i >= orient + 2) {
                     ASSERT_EQ(after[i], before[i]) << i;
                 }
             }
             // The value 1 sits in the second byte because this fixture stores numbers with the
             // high byte first.
             EXPECT_EQ(after[orient + 1], 1);
         }
     }},
    {"a damaged master list deletes nothing outside its album when the album is discarded at quit",
     [] { DamagedMasterDeletesNothingOutside([](TMyPictList& m) { m.DiscardAlbum(false); }); }},
    {"a damaged master list deletes nothing outside its album when all but the head list go",
     [] { DamagedMasterDeletesNothingOutside([](TMyPictList& m) { m.DeleteAllButHead(); }); }},
};
}  // namespace

class Mend : public ::testing::TestWithParam<TMend> {};

TEST_P(Mend, Holds) { GetParam().Run(); }

// Test names may hold only letters, digits and underscores and must be unique, so every other
// character becomes "_", as in "a_failed_master_write_deletes_nothing". The cast is needed because
// isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Faults, Mend, ::testing::ValuesIn(kMends), [](const auto& info) {
    std::string n;
    for (const char* c = info.param.Name; *c; ++c) n += std::isalnum((unsigned char)*c) ? *c : '_';
    return n;
});
