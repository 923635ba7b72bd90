// The scan and pre-read workers of a list, run against a recording GUI thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "imaging/core/PictureSave.h"
#include "picturelist/core/ThumbProduction.h"
#include "picturelist/tests/ListFixture.h"
#include "picturelist/tests/RecordingSink.h"

namespace fs = std::filesystem;

namespace {
// The picture is encoded once, on first use, and the reference stays valid for the rest of the
// run. Files written from it have identical bytes, so pictures made here differ only in name and
// in having EXIF data or not.
const std::vector<uint8_t>& SmallJpeg() {
    static const std::vector<uint8_t> jpeg = [] {
        TDibBitmap b(16, 12);
        return BitmapToJpegBlock(&b, 80);
    }();
    return jpeg;
}

// This adds the camera fixture's EXIF data to the bytes of SmallJpeg(). Calling that function from
// the initializer builds the plain picture first, whichever of the two a test asks for first.
const std::vector<uint8_t>& ExifJpeg() {
    static const std::vector<uint8_t> jpeg = ExifFixture::Camera(false).Into(SmallJpeg());
    return jpeg;
}

// Member order matters: members are destroyed in reverse, so Workers goes before the Sink
// reference and before Album, whose List the workers were given. Tests that reset Workers early
// still keep the sink to run and inspect.
struct TScanFixture {
    TAlbum Album;
    std::shared_ptr<TRecordingSink> Sink = std::make_shared<TRecordingSink>();
    std::unique_ptr<TListWorkers> Workers;
    TScanFixture() {
        Workers = std::make_unique<TListWorkers>(Album.List, Sink);
        // This sets the size of the first screenful, so the expected wmFirstPictsFound count of 20
        // in the tests depends on it.
        Workers->CellsPerScreen = 20;
    }
    TMyPictList& List() { return Album.List; }
    // n small JPEG pictures in the folder, every exifEvery-th one with EXIF data
    std::string Pictures(const std::string& name, int n, int exifEvery = 0) {
        // The name may hold slashes, as in "f/sub": missing parent folders are created too. The
        // returned path has no slash at its end, so callers add "/" before a file name.
        std::string f = Album.Dir / ("pics/" + name);
        fs::create_directories(f);
        for (int i = 0; i < n; ++i) {
            char file[32];
            // Four padded digits make name order equal number order, which the tests rely on when
            // they compare lists of names.
            snprintf(file, sizeof file, "/p%04d.jpg", i);
            // The test for 0 comes first and keeps the modulo from dividing by zero. With any
            // other value picture 0 always gets EXIF data: n = 200 and exifEvery = 50 give it to
            // 0, 50, 100 and 150.
            WriteBytes(f + file, exifEvery && i % exifEvery == 0 ? ExifJpeg() : SmallJpeg());
        }
        return f;
    }
    // Runs a scan until its thread has reported its exit. The exits already recorded are counted
    // before the start, so one fixture can scan several times: the second call waits for the
    // second wmScanGone and is not satisfied by the first.
    bool ScanToEnd(const std::string& folder, int mode = omFolder) {
        int gone = Sink->Count(wmScanGone);
        Workers->StartFolderScan(folder, nullptr, mode);
        return Sink->RunUntilMessage(wmScanGone, gone + 1);
    }
    // The names come in table order, unsorted, so comparing them checks the order of the list as
    // well as its content.
    std::vector<std::string> Names() {
        std::vector<std::string> n;
        for (const auto& p : List().Doc.Table.Picts) n.push_back(p->FileName);
        return n;
    }
};
}  // namespace

TEST(ListWorkers, MessagesOfAScanOf200Pictures) {
    TScanFixture fx;
    std::string folder = fx.Pictures("trip", 200, 50);
    ASSERT_TRUE(fx.ScanToEnd(folder));
    // the first screenful at 20, a batch after more than 150 more, then the end and the thread's exit
    std::vector<TRecordedMessage> want{
        {wmFirstPictsFound, 20}, {wmMorePictsFound, 171}, {wmScanDone, 200}, {wmScanGone, 200}};
    // The whole sequence is compared, so an extra message fails too. The batch comes at 20 + 151 =
    // 171, the first count more than 150 past the screenful. The last 29 pictures are too few for
    // another batch and are covered by the end report of 200.
    EXPECT_EQ(fx.Sink->Messages, want);
    EXPECT_EQ(fx.Workers->WorkerState(), wsNone);
    EXPECT_EQ(fx.Sink->LastFound, 200);
    EXPECT_EQ(fx.Sink->Steps, 200);

    const TPicLS& d = fx.List().Doc;
    ASSERT_EQ(d.Table.Picts.size(), 200u);
    ASSERT_EQ(d.Table.Dirs.size(), 1u);
    // The table stores the folder with a slash at its end, though the scan was started without
    // one.
    EXPECT_EQ(d.Table.Dirs[0].Path, folder + "/");
    EXPECT_EQ(d.Table.Dirs[0].Count, 200);
    ASSERT_EQ(d.Groups.size(), 1u);
    EXPECT_EQ(d.Groups[0].GroupKind, 5);
    EXPECT_EQ(d.Groups[0].First, 0);
    // Last is inclusive: 200 pictures run from 0 to 199.
    EXPECT_EQ(d.Groups[0].Last, 199);
    EXPECT_EQ(d.Header.SortKey, 5);
    // ids from 1: 0 means none
    std::vector<int32_t> ids;
    for (const auto& p : d.Table.Picts) ids.push_back(p->Id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 200);
    // The table need not be in id order, hence the sorted copy. 200 ids from 1 to 200 without two
    // equal neighbours mean that each number is used exactly once.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // the pictures with EXIF data were read on the scan thread, with their EXIF thumbnails
    const TPictInfo* withExif = FindPictByName(d, "p0050.jpg");
    const TPictInfo* plain = FindPictByName(d, "p0051.jpg");
    ASSERT_TRUE(withExif && plain);
    EXPECT_EQ(withExif->Exif.Kind, pkJpegExif);
    EXPECT_TRUE(withExif->HasThumb());
    TPlDate shot;
    ASSERT_TRUE(PlDosToDate(withExif->ShotDate, shot));
    // The files were written moments ago, so this year can only come from the EXIF data and not
    // from a file date.
    EXPECT_EQ(shot.Year, 2006);
    EXPECT_EQ(plain->Exif.Kind, pkJpegNoExif);
    EXPECT_FALSE(plain->HasThumb());
    // the list set was saved under the folder's name
    EXPECT_TRUE(fs::exists(fx.List().GetAlbumFolder() + "trip.jpe"));
}

TEST(ListWorkers, MessageOrderForSmallFoldersTreesAndBrowsing) {
    struct Case {
        const char* Name;
        int Pictures, SubPictures;
        bool Browse;
        std::vector<int> Want;
    };
    // In the tree case the total is 380: the screenful comes at 20, the batches at 171 and 171 +
    // 151 = 322. The next would need 473. The count therefore runs on from the first folder into
    // the sub-folder.
    const std::vector<Case> cases{
        {"fewer than a screen", 3, 0, false, {wmFirstPictsFound, wmScanDone, wmScanGone}},
        {"empty folder", 0, 0, false, {wmScanDone, wmScanGone}},
        // +10 after more than 150 since the baseline, in the first folder and in the sub-folder
        {"tree", 180, 200, false, {wmFirstPictsFound, wmMorePictsFound, wmMorePictsFound, wmScanDone, wmScanGone}},
        // a browsed folder is merged once, at its end
        {"browse", 200, 1, true, {wmFirstPictsFound, wmScanDone, wmScanGone}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScanFixture fx;
        fx.List().BrowseMode = c.Browse;
        std::string folder = fx.Pictures("f", c.Pictures);
        // Without sub-pictures no sub-folder is made, so the "empty folder" case has no entry at
        // all to find.
        if (c.SubPictures) fx.Pictures("f/sub", c.SubPictures);
        ASSERT_TRUE(fx.ScanToEnd(folder));
        EXPECT_EQ(fx.Sink->Codes(), c.Want);
    }
}

TEST(ListWorkers, FiltersDepthAndMasterScan) {
    TScanFixture fx;
    std::string folder = fx.Pictures("f", 2);
    // An empty file is left out in spite of its picture extension; the text file next to it fails
    // on the extension.
    Touch(folder + "/empty.jpg", 0);
    Touch(folder + "/notes.txt");
    fx.Pictures("f/sub", 1);
    // Depth 1 means the chosen folder alone, so the picture in "sub" must not appear.
    fx.Workers->SearchDepth = 1;
    ASSERT_TRUE(fx.ScanToEnd(folder));
    EXPECT_EQ(fx.Names(), (std::vector<std::string>{"p0000.jpg", "p0001.jpg"}));

    fx.Workers->SearchDepth = 15;
    ASSERT_TRUE(fx.ScanToEnd(folder));
    // Two pictures from the folder and one from "sub". A new scan replaces the list: adding to the
    // earlier result would give 5.
    EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 3u);
    // Each folder with pictures forms a group of its own.
    EXPECT_EQ(fx.List().Doc.Groups.size(), 2u);

    // the master scan lists the album's list sets, never "_master.jpe" itself
    TScanFixture album;
    album.Album.Save(album.Album.List, "Photos", {"a.jpg"});
    Touch(album.Album.Album("Notes.txt"));
    // Saving the "Photos" set has also written the master list. Without this check, its absence
    // from the scan result below would prove nothing.
    ASSERT_TRUE(fs::exists(album.Album.Album("_master.jpe")));
    ASSERT_TRUE(album.ScanToEnd(album.List().GetAlbumFolder(), omMaster));
    EXPECT_EQ(album.Names(), (std::vector<std::string>{"Photos.jpe"}));
    EXPECT_TRUE(album.Workers->MasterOpened);
}

TEST(ListWorkers, LinkBackUpTheTreeIsNotScannedAgain) {
    TScanFixture fx;
    std::string folder = fx.Pictures("top", 1);
    fx.Pictures("top/sub", 1);
    // "up" closes a loop: top/sub/up is top again. Followed without a check, it would repeat until
    // the depth limit.
    ASSERT_EQ(symlink(folder.c_str(), (folder + "/sub/up").c_str()), 0);
    ASSERT_EQ(symlink((folder + "/sub").c_str(), (folder + "/side").c_str()), 0);
    ASSERT_TRUE(fx.ScanToEnd(folder));
    // "side" is a second way into sub and is scanned; "up" leads back onto the path and is not
    std::vector<std::string> dirs;
    // Cutting off the chosen folder leaves paths that begin with "/", independent of where the
    // temporary folder lies.
    for (const auto& d : fx.List().Doc.Table.Dirs) dirs.push_back(d.Path.substr(folder.size()));
    EXPECT_EQ(dirs, (std::vector<std::string>{"/", "/side/", "/sub/"}));
    // One picture in the top folder, and the one in "sub" listed twice, through "side" and through
    // "sub".
    EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 3u);
}

TEST(ListWorkers, LinksUpAndOutOfTheChosenFolderAreNotFollowed) {
    // The targets are functions because the temporary folder's path is known only once each case
    // has built its fixture.
    struct {
        const char* name;
        std::function<std::string(const std::string& top, const std::string& pics)> target;
    } cases[] = {
        {"relative link to ..", [](const std::string&, const std::string&) { return std::string(".."); }},
        {"link to the parent", [](const std::string&, const std::string& pics) { return pics; }},
        {"link to a folder elsewhere", [](const std::string&, const std::string& pics) { return pics + "/elsewhere"; }},
        {"link to the root", [](const std::string&, const std::string&) { return std::string("/"); }},
    };
    for (const auto& c : cases) {
        TScanFixture fx;
        // Three levels reach through "out" into the folders behind it, so a followed link would
        // show in the results, while the depth still bounds a walk that starts from "/".
        fx.Workers->SearchDepth = 3;
        std::string top = fx.Pictures("top", 1);
        fx.Pictures("top/sub", 1);
        fx.Pictures("elsewhere", 2);
        std::string pics = fx.Album.Dir / "pics";
        ASSERT_EQ(symlink(c.target(top, pics).c_str(), (top + "/out").c_str()), 0) << c.name;
        ASSERT_TRUE(fx.ScanToEnd(top)) << c.name;
        std::vector<std::string> dirs;
        for (const auto& d : fx.List().Doc.Table.Dirs) dirs.push_back(d.Path.substr(top.size()));
        EXPECT_EQ(dirs, (std::vector<std::string>{"/", "/sub/"})) << c.name;
        // One picture each from the top folder and "sub". Following the link to "elsewhere" would
        // add two more.
        EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 2u) << c.name;
    }
}

TEST(ListWorkers, BrowsedFolderEntryKeepsItsDateAsShootingDate) {
    TScanFixture fx;
    fx.List().BrowseMode = true;
    // The counter starts above 0 so that ids continuing from it can be told from ids starting at
    // 1.
    fx.List().MasterCounter() = 40;
    std::string folder = fx.Pictures("b", 2);
    fx.Pictures("b/holiday", 3);
    ASSERT_TRUE(fx.ScanToEnd(folder));
    const TPictInfo* entry = FindPictByName(fx.List().Doc, "holiday");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Exif.Kind, pkFolder);
    EXPECT_EQ(entry->FileSize, 0);
    EXPECT_EQ(entry->ShotDate, GetFolderCreationDate(folder + "/holiday"));
    // Without this, the comparison above would also pass if both dates were 0.
    EXPECT_NE(entry->ShotDate, 0u);
    // The folder entry carries the names of the pictures inside, joined by the character 0x17. The
    // literal works because "p" is no hex digit; a name starting with a digit or a to f would be
    // read as part of the escape.
    EXPECT_EQ(entry->ToneText, "p0000.jpg\x17p0001.jpg\x17p0002.jpg");
    // browse ids continue the master's counter, which takes the number found
    EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 3u);
    // Three entries are listed, two pictures and the folder "holiday", so the highest id is 40 + 3
    // = 43. The pictures inside "holiday" take no ids.
    EXPECT_EQ(MaxPictId(fx.List().Doc.Table.Picts, {}), 43);
    EXPECT_EQ(fx.List().MasterCounter(), 43);
}

// A name a list file cannot keep (a line break in it) is not listed, and never without a word: the
// scan's end names every such picture and folder, in the tree and in the browsing scan alike.
TEST(ListWorkers, NamesWithALineBreakAreRefusedByName) {
    for (const bool browse : {false, true}) {
        SCOPED_TRACE(browse ? "browsing" : "tree");
        TScanFixture fx;
        fx.List().BrowseMode = browse;
        const std::string folder = fx.Pictures("nl", 2);
        WriteBytes(folder + "/two\nlines.jpg", SmallJpeg());
        WriteBytes(folder + "/carriage\rreturn.jpg", SmallJpeg());
        WriteBytes(folder + "/notes\n.txt", SmallJpeg());  // no picture: not listed anyway
        fx.Pictures("nl/sub\nfolder", 1);
        std::vector<std::vector<std::string>> told;
        fx.Workers->OnNamesRefused = [&](void*, const std::vector<std::string>& paths) { told.push_back(paths); };
        ASSERT_TRUE(fx.ScanToEnd(folder));
        // One call carries the names of the whole scan; there is no call per name.
        ASSERT_EQ(told.size(), 1u);
        // The paths arrive sorted, files and folders mixed, and not in the order they were created
        // above.
        EXPECT_EQ(told[0],
                  (std::vector<std::string>{folder + "/carriage\rreturn.jpg", folder + "/sub\nfolder",
                                            folder + "/two\nlines.jpg"}));
        for (const auto& p : fx.List().Doc.Table.Picts)
            EXPECT_EQ(p->FileName.find_first_of("\r\n"), std::string::npos) << p->FileName;
        // Only the two ordinary pictures remain. The refused folder is neither entered in the tree
        // scan nor listed as an entry in the browsing scan.
        EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 2u);
    }
    // A folder without such names tells nothing.
    TScanFixture fx;
    int calls = 0;
    fx.Workers->OnNamesRefused = [&](void*, const std::vector<std::string>&) { ++calls; };
    ASSERT_TRUE(fx.ScanToEnd(fx.Pictures("plain", 2)));
    EXPECT_EQ(calls, 0);
}

TEST(ListWorkers, StopDuringAScan) {
    TScanFixture fx;
    std::string folder = fx.Pictures("big", 600);
    // Starts as true so that the check below fails if the hook never ran.
    bool stopped = true;
    fx.Sink->OnMessage = [&](int m, TListWorkers& w) {
        // StopThreads() only asks and does not wait: it returns false while a worker is still
        // running. At the end of the test, with no worker left, it returns true.
        if (m == wmFirstPictsFound) stopped = w.StopThreads();
    };
    ASSERT_TRUE(fx.ScanToEnd(folder));
    EXPECT_FALSE(stopped);
    // the scan ends at the next file: what was merged stays, and +8 and +20 still come
    EXPECT_EQ(fx.Sink->Codes(), (std::vector<int>{wmFirstPictsFound, wmScanDone, wmScanGone}));
    size_t n = fx.List().Doc.Table.Picts.size();
    EXPECT_GE(n, 20u);
    // The exact number depends on how far the scan thread got before it noticed the request, so
    // only bounds can be checked.
    EXPECT_LT(n, 600u);
    // Even after an early stop the last group must end at the last picture, or groups and table
    // would disagree.
    EXPECT_EQ(fx.List().Doc.Groups.back().Last + 1, int(n));
    EXPECT_EQ(fx.Workers->WorkerState(), wsNone);
    EXPECT_TRUE(fx.Workers->StopThreads());
}

TEST(ListWorkers, OpeningAnotherFolderDuringAScanOpensItAfterwards) {
    TScanFixture fx;
    std::string first = fx.Pictures("first", 400);
    std::string second = fx.Pictures("second", 5);
    fx.Sink->OnMessage = [&](int m, TListWorkers& w) {
        // Checking the base folder keeps the second scan's own first screenful from asking for the
        // folder again.
        if (m == wmFirstPictsFound && w.List().Doc.Table.BaseFolder == first) {
            // With a scan running, this call starts nothing at once. It leaves the request as the
            // pending action, which is carried out when the running scan ends.
            w.StartFolderScan(second, nullptr, omFolder);
            EXPECT_EQ(w.PendingAction(), paReopenFolder);
        }
    };
    ASSERT_TRUE(fx.ScanToEnd(first));
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmScanGone, 2));
    // the first scan's exit (+20) may come before or after the second scan's first screenful
    std::vector<int> codes = fx.Sink->Codes();
    // Three messages for each scan. Only the two in the middle may swap, so the checks below fix
    // the first two and the last two and count the rest.
    ASSERT_EQ(codes.size(), 6u);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 2), (std::vector<int>{wmFirstPictsFound, wmScanDone}));
    EXPECT_EQ(std::vector<int>(codes.end() - 2, codes.end()), (std::vector<int>{wmScanDone, wmScanGone}));
    EXPECT_EQ(fx.Sink->Count(wmFirstPictsFound), 2);
    EXPECT_EQ(fx.Sink->Count(wmScanGone), 2);
    EXPECT_EQ(fx.List().Doc.Table.BaseFolder, second);
    EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 5u);
    EXPECT_EQ(fx.Workers->PendingAction(), paNone);
    EXPECT_EQ(fx.Workers->WorkerState(), wsNone);
}

TEST(ListWorkers, DestroyingTheListDuringAScanNeitherHangsNorLeaks) {
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "worker waiting on the GUI thread" : "worker running");
        TScanFixture fx;
        std::string folder = fx.Pictures("big", 800, 7);
        fx.Workers->StartFolderScan(folder, nullptr, omFolder);
        ASSERT_TRUE(fx.Sink->RunUntilMessage(wmFirstPictsFound));
        // A weak pointer does not keep the thread object alive, so its expiry shows that the
        // worker has really freed itself.
        std::weak_ptr<TThumThread> worker = fx.Workers->ScanThread();
        ASSERT_FALSE(worker.expired());
        // without the GUI loop the worker soon waits in its next call to it
        if (blocked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Taken before the workers are destroyed; a message delivered afterwards would raise the
        // count.
        size_t seen = fx.Sink->Messages.size();
        fx.Workers.reset();
        // the worker's pending and later calls are dropped; it ends and frees itself
        EXPECT_TRUE(fx.Sink->RunUntil([&] { return worker.expired(); }, std::chrono::seconds(20)));
        EXPECT_EQ(fx.Sink->Messages.size(), seen);
    }
}

TEST(ListWorkers, PreReadCallsEveryPicture) {
    struct Case {
        int Pictures, EndAt;
        std::vector<int> Want;
    };
    // picture 0 is pre-read too
    for (const auto& c : std::vector<Case>{{1, -1, {0}}, {5, -1, {0, 1, 2, 3, 4}}, {5, 2, {0, 1, 2}}, {0, -1, {}}}) {
        SCOPED_TRACE(c.Pictures);
        TScanFixture fx;
        ASSERT_TRUE(fx.ScanToEnd(fx.Pictures("f", c.Pictures)));
        // With no OnPreRead set there is nothing to call, so the start is refused.
        EXPECT_FALSE(fx.Workers->StartPreRead());  // no routine
        std::vector<int> calls;
        fx.Workers->OnPreRead = [&](void*, int id, bool& end) {
            EXPECT_EQ(std::this_thread::get_id(), fx.Sink->GuiThread);
            calls.push_back(id);
            // Setting end still counts the current picture: EndAt = 2 out of 5 gives 0, 1, 2. An
            // EndAt of -1 matches no picture. An empty list starts as well and ends without a
            // call.
            if (id == c.EndAt) end = true;
        };
        ASSERT_TRUE(fx.Workers->StartPreRead());
        EXPECT_EQ(fx.Workers->WorkerState(), wsPreRead);
        // Only one pre-read runs at a time, so a second start is refused.
        EXPECT_FALSE(fx.Workers->StartPreRead());
        ASSERT_TRUE(fx.Sink->RunUntilMessage(wmPreReadGone));
        EXPECT_EQ(calls, c.Want);
        EXPECT_EQ(fx.Workers->WorkerState(), wsNone);
    }
}

// The files are read and decoded on the pre-read thread; the GUI thread only takes the finished
// records, and the host's routine sees them through PreReadPict as before.
TEST(ListWorkers, PreReadDecodesOnItsThreadAndHandsFinishedRecords) {
    TScanFixture fx;
    ASSERT_TRUE(fx.ScanToEnd(fx.Pictures("f", 6, 2)));
    TThumbProducer thumbs(fx.List());
    thumbs.Ring.Reset(4);
    // The workers get a plain pointer, so the producer must outlive every pre-read that uses it.
    // The test waits for wmPreReadGone after each run before it returns.
    fx.Workers->Thumbs = &thumbs;
    // The loader runs off the GUI thread, so the vector is guarded. The test reads it only after
    // the pre-read has gone.
    std::mutex lock;
    std::vector<std::thread::id> loaderThreads;
    thumbs.PreViewLoader = [&](void*, const std::string&, std::unique_ptr<TDibBitmap>&, int&, int&) {
        std::lock_guard g(lock);
        loaderThreads.push_back(std::this_thread::get_id());  // no bitmap: the file is decoded next
    };
    // The scan has already read the pictures with EXIF data. Clearing thumbnails and kinds gives
    // the pre-read work to do for all six.
    for (auto& p : fx.List().Doc.Table.Picts) {
        p->Thumb.clear();
        p->ThumbSize = 0;
        p->Exif.Kind = pkJpegUnread;
    }
    std::vector<int> changed;
    int shown = 0;
    fx.Workers->OnPreRead = [&](void*, int id, bool&) {
        EXPECT_EQ(std::this_thread::get_id(), fx.Sink->GuiThread);
        // PreReadPict() puts the finished record into the list and returns true if that changed
        // the picture. Its callback runs once for each of the six.
        if (thumbs.PreReadPict(id, false, [&](const TPictInfo&) { ++shown; })) changed.push_back(id);
    };
    ASSERT_TRUE(fx.Workers->StartPreRead());
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmPreReadGone));
    EXPECT_EQ(changed, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(shown, 6);
    // With exifEvery = 2, pictures 0, 2 and 4 bring their own thumbnails, so the loader is asked
    // only for 1, 3 and 5.
    ASSERT_EQ(loaderThreads.size(), 3u);  // the pictures without EXIF thumbnails
    for (std::thread::id t : loaderThreads) EXPECT_NE(t, fx.Sink->GuiThread);
    for (const auto& p : fx.List().Doc.Table.Picts) {
        EXPECT_TRUE(p->HasThumb()) << p->FileName;
        EXPECT_NE(p->Exif.Kind, pkJpegUnread) << p->FileName;
        EXPECT_EQ(thumbs.Ring.BitmapOf(*p), nullptr) << p->FileName;  // slots given back
    }
    const TPictInfo* withExif = FindPictByName(fx.List().Doc, "p0002.jpg");
    ASSERT_NE(withExif, nullptr);
    EXPECT_EQ(withExif->Exif.Kind, pkJpegExif);

    // a routine that does not take the finished record leaves the list as it was
    for (auto& p : fx.List().Doc.Table.Picts) p->Thumb.clear(), p->ThumbSize = 0;
    fx.Workers->OnPreRead = [&](void*, int, bool&) {};
    ASSERT_TRUE(fx.Workers->StartPreRead());
    // The count is 2 because the first pre-read's exit is already recorded.
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmPreReadGone, 2));
    for (const auto& p : fx.List().Doc.Table.Picts) EXPECT_FALSE(p->HasThumb()) << p->FileName;
}

TEST(ListWorkers, PreReadPausesBetweenPicturesAndStops) {
    TScanFixture fx;
    ASSERT_TRUE(fx.ScanToEnd(fx.Pictures("f", 6)));
    std::vector<int> calls;
    fx.Workers->OnPreRead = [&](void*, int id, bool&) {
        calls.push_back(id);
        // The request is made from within the call for picture 1, so that call still completes and
        // the pause falls before picture 2.
        if (id == 1) fx.Workers->SuspendPreRead();
    };
    ASSERT_TRUE(fx.Workers->StartPreRead());
    EXPECT_FALSE(fx.Workers->StartPreRead());
    // paused after picture 1: nothing more comes while it lasts
    EXPECT_FALSE(fx.Sink->RunUntil([&] { return calls.size() > 2; }, std::chrono::milliseconds(150)));
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    // The routine is swapped while the pre-read is paused and no call can be under way. The new
    // one does not suspend, so the rest runs through.
    fx.Workers->OnPreRead = [&](void*, int id, bool&) { calls.push_back(id); };
    EXPECT_TRUE(fx.Workers->ResumePreRead());
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmPreReadGone));
    // Calls 0 and 1 before the pause and 2 to 5 after it: resuming goes on with the next picture
    // and repeats none.
    EXPECT_EQ(calls.size(), 6u);
    EXPECT_FALSE(fx.Workers->ResumePreRead());

    // a paused pre-read asked to stop ends at once; a list destroyed meanwhile does not wait
    fx.Workers->OnPreRead = [&](void*, int, bool&) { fx.Workers->SuspendPreRead(); };
    ASSERT_TRUE(fx.Workers->StartPreRead());
    // Asking for a pause and being paused are two steps, so the test waits until the thread itself
    // reports it.
    ASSERT_TRUE(fx.Sink->RunUntil([&] { return fx.Workers->PreReadThread().lock()->Paused(); }));
    EXPECT_FALSE(fx.Workers->StopThreads());
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmPreReadGone, 2));
    fx.Workers->OnPreRead = [&](void*, int, bool&) { fx.Workers->SuspendPreRead(); };
    ASSERT_TRUE(fx.Workers->StartPreRead());
    // Taken before the workers are destroyed, since afterwards nobody is left to ask for the
    // thread.
    std::weak_ptr<TReadThread> reader = fx.Workers->PreReadThread();
    ASSERT_TRUE(fx.Sink->RunUntil([&] { return reader.lock()->Paused(); }));
    fx.Workers.reset();
    EXPECT_TRUE(fx.Sink->RunUntil([&] { return reader.expired(); }));
}

TEST(ListWorkers, LoaderHooksRunOnTheScanThread) {
    TScanFixture fx;
    std::string folder = fx.Pictures("f", 2);
    // Twenty bytes are no decodable picture, so a thumbnail for this file can only come from the
    // loader.
    Touch(folder + "/shot.png", 20);
    Touch(folder + "/shot.nef", 20);
    // Both values are written on the scan thread and read on the GUI thread, hence atomic.
    std::atomic<int> previews = 0;
    std::atomic<bool> offGui = true;
    auto gui = std::this_thread::get_id();
    fx.Workers->ThumbWidth = 64;
    fx.Workers->PreViewLoader = [&](void*, const std::string& name, std::unique_ptr<TDibBitmap>& bmp, int& w, int& h) {
        offGui = offGui && std::this_thread::get_id() != gui;
        // The size parameters work both ways: w comes in as the wanted thumbnail width, and the
        // loader returns the full picture's size in w and h. That is why PixelWidth is 800 below
        // although the bitmap is 8 wide.
        EXPECT_EQ(w, 64);
        ++previews;
        bmp = std::make_unique<TDibBitmap>(8, 6);
        w = 800;
        h = 600;
    };
    ASSERT_TRUE(fx.ScanToEnd(folder));
    EXPECT_TRUE(offGui);
    // the two plain JPEGs and the PNG get previews; the RAW file has no loader and no thumbnail
    EXPECT_EQ(previews, 3);
    const TPictInfo* png = FindPictByName(fx.List().Doc, "shot.png");
    ASSERT_TRUE(png);
    ASSERT_TRUE(png->HasThumb());
    // The loader gave a bitmap, but the thumbnail is kept as JPEG data, which begins with 0xFF.
    EXPECT_EQ(png->Thumb[0], 0xFF);
    EXPECT_EQ(png->Exif.PixelWidth, 800);
    const TPictInfo* raw = FindPictByName(fx.List().Doc, "shot.nef");
    ASSERT_TRUE(raw);
    EXPECT_FALSE(raw->HasThumb());

    // with a RAW loader the graphic is shrunk to the thumbnail width
    fx.Workers->PreViewLoader = nullptr;
    fx.Workers->RawLoader = [&](void*, const std::string&, const std::string&, TPictInfo*& info,
                                std::unique_ptr<TDibBitmap>& bmp) { bmp = std::make_unique<TDibBitmap>(640, 480); };
    ASSERT_TRUE(fx.ScanToEnd(folder));
    // Looked up again because the second scan rebuilt the table; the earlier pointer belongs to
    // the old one.
    raw = FindPictByName(fx.List().Doc, "shot.nef");
    ASSERT_TRUE(raw && raw->HasThumb());
    auto thumb = JpegFromMemory(raw->Thumb.data(), raw->Thumb.size());
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Width(), 64);
}

TEST(ListWorkers, PathListScanMakesADropAlbum) {
    TScanFixture fx;
    std::string a = fx.Pictures("drop/a", 3);
    std::string b = fx.Pictures("drop/b", 2);
    int made = 0;
    fx.Workers->OnDropAlbumMade = [&](void*) { ++made; };
    // Folders and single files may be mixed. "a" gives 3 pictures and the named file 1, which
    // makes the 4 below; the last two paths do not exist and are passed over.
    fx.Workers->StartPathScan({a, b + "/p0001.jpg", b + "/missing.jpg", b + "/notes.txt"});
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmScanGone));
    // not live: no batches, the first screenful only at the end; the list's own document is untouched
    EXPECT_EQ(fx.Sink->Codes(), (std::vector<int>{wmFirstPictsFound, wmScanDone, wmScanGone}));
    EXPECT_TRUE(fx.List().Doc.Table.Picts.empty());
    EXPECT_EQ(made, 1);
    // The new album takes its name from the first path, "a".
    auto doc = ReadPicLSFile(fx.List().GetAlbumFolder() + "a.jpe");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Table.Picts.size(), 4u);
    EXPECT_EQ(doc->Table.Dirs.size(), 2u);
}

TEST(ListWorkers, FolderWithAListSetIsUpdatedWithoutAScan) {
    TScanFixture fx;
    std::string folder = fx.Pictures("kept", 3);
    ASSERT_TRUE(fx.ScanToEnd(folder));
    std::string listPath = fx.List().GetListFilePath();
    ASSERT_TRUE(fs::exists(listPath));
    WriteBytes(folder + "/p0100.jpg", SmallJpeg());
    std::vector<std::string> forced;
    fx.Workers->OnSelectForce = [&](void*, const std::string& name) { forced.push_back(name); };
    fx.Workers->OpenFolderOrList(folder, listPath);
    // The update is finished when the call returns: no messages were run since, and no worker is
    // active.
    EXPECT_EQ(fx.Workers->WorkerState(), wsNone);
    EXPECT_EQ(forced, std::vector<std::string>{""});
    // The three pictures of the scan and the one added to the folder since.
    EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 4u);
    // without a list set the folder is scanned
    fx.Workers->OpenFolderOrList(fx.Pictures("fresh", 2), fx.List().GetAlbumFolder() + "fresh.jpe");
    EXPECT_EQ(fx.Workers->WorkerState(), wsScan);
    EXPECT_EQ(fx.Workers->OpenMode(), omFolderOnly);
    // The count is 2: the first scan's exit is already recorded, and the update in between ran no
    // scan.
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmScanGone, 2));
    EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 2u);
}

TEST(ListWorkers, OpenMasterListRebuildsByAMasterScan) {
    TTempDir dir;
    TMyPictList list;
    list.SetAlbumFolders("tovarel", dir.Path, "", "Fresh");
    ASSERT_FALSE(fs::exists(list.GetAlbumFolder() + "_master.jpe"));
    auto sink = std::make_shared<TRecordingSink>();
    TListWorkers workers(list, sink);
    // With no master list and no list sets in the folder the call finishes at once and returns
    // true. Further down it returns false, because a master scan has been started and the list is
    // ready only after that scan's messages have run.
    EXPECT_TRUE(workers.OpenMasterList(false));
    EXPECT_EQ(workers.WorkerState(), wsNone);
    // A second list on the same album folder saves a set there, which gives the master scan
    // something to find.
    TMyPictList trip;
    trip.SetAlbumFolders("tovarel", dir.Path, "", "Fresh");
    Touch(dir / "pics/a.jpg");
    trip.Doc = std::move(*BuildFromFolder(dir / "pics", KnownPictExtensions(), 1));
    trip.UseListName("Trip");
    ASSERT_TRUE(trip.SaveList());
    EXPECT_FALSE(workers.OpenMasterList(true));
    EXPECT_EQ(workers.OpenMode(), omMaster);
    ASSERT_TRUE(sink->RunUntilMessage(wmScanGone));
    EXPECT_EQ(list.GetListName(), "_master");
    ASSERT_EQ(list.Doc.Table.Picts.size(), 1u);
    EXPECT_EQ(list.Doc.Table.Picts[0]->FileName, "Trip.jpe");
}

TEST(ListWorkers, UnroutedMessagesLoseOnlyTheClosingWork) {
    TScanFixture fx;
    // Messages are now recorded but not passed on to the workers, so the work tied to them is left
    // out.
    fx.Sink->Route = false;
    int done = 0;
    fx.Workers->OnThreadDone = [&](void*) { ++done; };
    ASSERT_TRUE(fx.ScanToEnd(fx.Pictures("quiet", 30)));
    EXPECT_EQ(fx.Sink->Codes(), (std::vector<int>{wmFirstPictsFound, wmScanDone, wmScanGone}));
    EXPECT_EQ(done, 0);
    // The pictures still arrive, since merging them does not depend on the routed messages; saving
    // the list file and calling OnThreadDone do.
    EXPECT_EQ(fx.List().Doc.Table.Picts.size(), 30u);
    EXPECT_FALSE(fs::exists(fx.List().GetListFilePath()));
    EXPECT_EQ(fx.Workers->WorkerState(), wsNone);
}

// Past its end report a scan's thread still runs until it has gone, and its going is what starts the
// pre-read: until then the list is not idle.
TEST(ListWorkers, AScanIsEndingFromItsEndReportUntilItsThreadHasGone) {
    TScanFixture fx;
    const std::string folder = fx.Pictures("f", 4);
    // Starts as true, so the check at the end also fails if wmScanGone never reached the hook.
    bool endingAtGone = true;
    fx.Sink->OnMessage = [&](int message, TListWorkers& w) {
        if (message == wmScanGone) endingAtGone = w.ScanEnding();
    };
    EXPECT_FALSE(fx.Workers->ScanEnding());
    fx.Workers->StartFolderScan(folder, nullptr, omFolder);
    // Stopping at the end report holds the test between the two messages, where WorkerState() is
    // already wsNone but ScanEnding() is still true.
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmScanDone));
    EXPECT_EQ(fx.Workers->WorkerState(), wsNone);
    EXPECT_TRUE(fx.Workers->ScanEnding());
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmScanGone));
    EXPECT_FALSE(fx.Workers->ScanEnding());
    EXPECT_FALSE(endingAtGone) << "the host that starts the pre-read sees the scan gone";
}

// A folder asked for while the pre-read runs stops the pre-read and is opened once it has gone.
TEST(ListWorkers, AFolderAskedForDuringThePreReadIsOpenedWhenItStops) {
    TScanFixture fx;
    ASSERT_TRUE(fx.ScanToEnd(fx.Pictures("first", 5)));
    const std::string second = fx.Pictures("second", 3);
    // Suspending on each call keeps the pre-read alive, so it cannot finish by itself before the
    // folder is asked for.
    fx.Workers->OnPreRead = [&](void*, int, bool&) { fx.Workers->SuspendPreRead(); };
    ASSERT_TRUE(fx.Workers->StartPreRead());
    ASSERT_TRUE(fx.Sink->RunUntil([&] { return fx.Workers->PreReadThread().lock()->Paused(); }));
    // The scan that filled the list has already recorded its exit, so the wait below needs one
    // more than this count.
    const int gone = fx.Sink->Count(wmScanGone);
    fx.Workers->StartFolderScan(second, nullptr, omFolder);
    EXPECT_EQ(fx.Workers->PendingAction(), paReopenFolder);
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmPreReadGone));
    ASSERT_TRUE(fx.Sink->RunUntilMessage(wmScanGone, gone + 1));
    EXPECT_EQ(fx.Workers->PendingAction(), paNone);
    EXPECT_EQ(fx.Names(), (std::vector<std::string>{"p0000.jpg", "p0001.jpg", "p0002.jpg"}));
    ASSERT_EQ(fx.List().Doc.Table.Dirs.size(), 1u);
    // Both folders use the same file names, so the directory's path is what proves that the second
    // one was opened.
    EXPECT_EQ(fx.List().Doc.Table.Dirs[0].Path, second + "/");
}
