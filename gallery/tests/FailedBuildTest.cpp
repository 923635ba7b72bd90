// Builds that fail part-way keep the previous movie and page; what reaches the
// movie from file names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "GalleryFixtures.h"
#include "gallery/BuildMessages.h"
#include "gallery/GalleryPage.h"
#include "gallery/FlashFrame.h"
#include "pictinfo/core/PictInfo.h"

namespace fs = std::filesystem;

namespace {

// A project of camera-like pictures with its output and cache folders.
struct TProject {
    TGalleryTemp Tmp;
    std::string Pics, Out, Cache;
    std::unique_ptr<TPIOTBL> List;
    TFlashFrame F;
    TProject(const std::string& name, const std::vector<std::string>& names) : Tmp(name) {
        Pics = Tmp.Path + "pics/";
        Out = Tmp.Path + "out/";
        Cache = Tmp.Path + "cache/";
        fs::create_directories(Pics);
        for (size_t i = 0; i < names.size(); ++i) WriteTestJpeg(Pics + names[i], 400, 300, static_cast<int>(i));
        List = MakePictureList(Pics, names);
        F.FlashHeader.SetImageFolder(Out);
        F.FlashHeader.SetCacheFolder(Cache);
        F.FlashHeader.SWFTitleOn = false;
        F.SWFFileName = Out + "Flash.swf";
        F.ActionScript = {"stop();"};
        F.UrlLS = {"<TITLE>tovarel123.swf</TITLE>"};
        F.SaveTmpScript = true;
        F.SetPictureList(List.get());
    }
    bool Build(bool force = false) { return F.ResizePictures(force, 0) && F.MakeFlash(); }
};

// A folder with something in it where a file must be written: nothing replaces
// it.
void Block(const std::string& path) {
    fs::remove(path);
    fs::create_directories(path + "/in-the-way");
}

}  // namespace

TEST(FailedBuild, RebuildThatFailsKeepsThePreviousMovieAndPage) {
    struct TCase {
        const char* Name;
        bool Embed, Music, Force;
        // Puts a folder in the way; answers the path the build must name.
        std::function<std::string(TProject&)> Break;
    } cases[] = {
        {"photo", false, false, true,
         [](TProject& p) {
             Block(p.Cache + "photo/2.jpg");
             return p.Cache + "photo/2.jpg";
         }},
        {"thumb", true, false, true,
         [](TProject& p) {
             Block(p.Cache + "thumb/1.jpg");
             return p.Cache + "thumb/1.jpg";
         }},
        {"copy", false, false, false,
         [](TProject& p) {
             Block(p.Out + "photo/2.jpg");
             return p.Out + "photo/2.jpg";
         }},
        {"music", false, true, false,
         [](TProject& p) {
             Block(p.Out + "music/b.mp3");
             return p.Out + "music/b.mp3";
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject p(std::string("keep_") + c.Name, {"a.jpg", "b.jpg", "c.jpg"});
        const std::vector<std::string> music{p.Tmp.Path + "a.mp3", p.Tmp.Path + "b.mp3"};
        for (const std::string& m : music) std::ofstream(m) << m;
        p.F.FlashHeader.ImageSavedInSWF = c.Embed;
        p.F.FlashHeader.MusicOn = c.Music;
        p.F.SetMusicList(&music);
        ASSERT_TRUE(p.Build()) << p.F.ErrorCode << " " << p.F.ErrorText;
        const std::string movie = ReadFileText(p.F.SWFFileName), page = ReadFileText(p.Out + "Flash.html");
        ASSERT_FALSE(movie.empty());

        // The rebuild changes the movie (a new title) but cannot finish.
        p.F.FlashHeader.SWFTitleOn = true;
        p.F.FlashHeader.SWFTitle = "Second";
        const std::string named = c.Break(p);
        p.F.SetMusicList(&music);
        EXPECT_FALSE(p.Build(c.Force));
        EXPECT_EQ(p.F.ErrorCode, feWriteFailed);
        EXPECT_EQ(p.F.ErrorText, named);
        EXPECT_EQ(ReadFileText(p.F.SWFFileName), movie);
        EXPECT_EQ(ReadFileText(p.Out + "Flash.html"), page);
        EXPECT_FALSE(p.F.Busy);
    }
}

// The page's player files are part of the build: one that cannot be written fails it by name.
TEST(FailedBuild, APlayerFileThatCannotBeWrittenFailsTheBuildByName) {
    TProject p("player", {"a.jpg"});
    const std::string source = p.Tmp.Path + "emulator/";
    fs::create_directories(source);
    std::ofstream(source + "ruffle.js") << "player";
    std::ofstream(source + "core.wasm") << "wasm";
    p.F.PlayerSourceFolder = source;
    ASSERT_TRUE(p.Build()) << p.F.ErrorCode << " " << p.F.ErrorText;
    // The wasm goes over as its script, which a page opened from disk may load.
    EXPECT_EQ(ReadFileText(p.Out + "player/core.wasm.js"), PageWasmScript("core.wasm", "wasm"));

    std::ofstream(source + "core.wasm") << "newer wasm";
    Block(p.Out + "player/core.wasm.js");
    EXPECT_FALSE(p.Build());
    EXPECT_EQ(p.F.ErrorCode, feWriteFailed);
    EXPECT_EQ(p.F.ErrorText, p.Out + "player/core.wasm.js");
    EXPECT_EQ(ReadFileText(p.Out + "player/ruffle.js"), "player");

    // A plain player file that cannot be written is named the same way.
    std::ofstream(source + "ruffle.js") << "newer player";
    Block(p.Out + "player/ruffle.js");
    EXPECT_FALSE(p.Build());
    EXPECT_EQ(p.F.ErrorCode, feWriteFailed);
    EXPECT_EQ(p.F.ErrorText, p.Out + "player/ruffle.js");
}

// What a killed build left under temporary names, beside the movie, in the picture folders and in
// the page's player folder, goes with the next build; the user's files there stay.
TEST(FailedBuild, TheNextBuildRemovesWhatAKilledOneLeft) {
    TProject p("killed", {"a.jpg"});
    const std::string source = p.Tmp.Path + "emulator/";
    fs::create_directories(source);
    std::ofstream(source + "ruffle.js") << "player";
    p.F.PlayerSourceFolder = source;
    struct Case {
        std::string path;
        bool removed;
    } cases[] = {
        {p.Out + "Flash.swf.tmp-Ab12Cd", true},
        {p.Out + ".Flash.swf.x8Yq2Z", true},    // a movie write of an earlier version
        {p.Out + "Trip.swf.tmp-Ab12Cd", true},  // the movie of an earlier name
        {p.Cache + "photo/7.jpg.tmp-Qw12Er", true},
        {p.Cache + "photo/7.jpg.tmp4711", true},  // a picture write of an earlier version
        {p.Out + "player/ruffle.js.tmp-Zx98Cv", true},
        {p.Out + "notes.txt", false},
        {p.Out + "notes.txt.tmp4711", false},
        {p.Cache + "photo/7.jpg", false},
    };
    for (const Case& c : cases) {
        fs::create_directories(fs::path(c.path).parent_path());
        std::ofstream(c.path) << "half a file";
    }
    ASSERT_TRUE(p.Build()) << p.F.ErrorCode << " " << p.F.ErrorText;
    for (const Case& c : cases) EXPECT_EQ(!fs::exists(c.path), c.removed) << c.path;
    for (const std::string& folder : {p.Out, p.Cache + "photo/", p.Out + "player/"})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find("tmp-"), std::string::npos) << e.path();
}

TEST(FailedBuild, MusicOfTheSameNameGetsUniqueCopies) {
    TProject p("samename", {"a.jpg"});
    fs::create_directories(p.Tmp.Path + "one");
    fs::create_directories(p.Tmp.Path + "two");
    fs::create_directories(p.Tmp.Path + "three");
    const std::vector<std::string> music{p.Tmp.Path + "one/song.mp3", p.Tmp.Path + "two/song.mp3",
                                         p.Tmp.Path + "three/song.mp3", p.Tmp.Path + "song_2.mp3"};
    for (const std::string& m : music) std::ofstream(m) << m;
    p.F.FlashHeader.MusicOn = true;
    p.F.SetMusicList(&music);
    ASSERT_TRUE(p.Build()) << p.F.ErrorText;
    const char* copies[] = {"song.mp3", "song_2.mp3", "song_3.mp3", "song_2_2.mp3"};
    const std::string script = ReadFileText(p.Cache + "tmpscript.as");
    for (size_t i = 0; i < music.size(); ++i) {
        EXPECT_EQ(ReadFileText(p.Out + "music/" + copies[i]), music[i]) << copies[i];
        const std::string line = "FMusicName[" + std::to_string(i) + "]=\"" + copies[i] + "\";";
        EXPECT_NE(script.find(line), std::string::npos) << line;
    }
}

// The movie's body, inflated when the movie is compressed.
std::string MovieBody(const std::string& path) {
    const std::string file = ReadFileText(path);
    if (file.size() < 8 || file[0] != 'C') return file;
    uLongf size = static_cast<unsigned char>(file[4]) | static_cast<unsigned char>(file[5]) << 8 |
        static_cast<unsigned char>(file[6]) << 16 | static_cast<uLongf>(static_cast<unsigned char>(file[7])) << 24;
    std::string body(size, '\0');
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(file.data() + 8),
                         file.size() - 8),
              Z_OK);
    body.resize(size);
    return body;
}

TEST(FailedBuild, ControlCharactersOfFileNamesReachTheMovieUnchanged) {
    const struct {
        std::string Name, InScript;
    } cases[] = {
        {"a\x01"
         "b.jpg",
         "a\x01"
         "b.jpg"},
        {"tab\there.jpg", "tab\\there.jpg"},
        {"line\nbreak.jpg", "line\\nbreak.jpg"},
        {"cr\rhere.jpg", "cr\\rhere.jpg"},
        {"sep\x17here.jpg", "sep\x17here.jpg"},
        {"del\x7F.jpg", "del\x7F.jpg"},
        {"quote\"and\\back.jpg", "quote\\\"and\\\\back.jpg"},
    };
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(c.Name);
    TProject p("control", names);
    ASSERT_TRUE(p.Build()) << p.F.ErrorCode << " " << p.F.ErrorText;
    const std::string script = ReadFileText(p.Cache + "tmpscript.as");
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string line = "FOrgName[" + std::to_string(i) + "]=\"" + cases[i].InScript + "\";";
        EXPECT_NE(script.find(line), std::string::npos) << line;
    }
    // Every name stands in the compiled movie as a whole string, byte for byte.
    const std::string body = MovieBody(p.F.SWFFileName);
    for (const auto& name : names) {
        const std::string pushed = name + std::string(1, '\0');
        EXPECT_NE(body.find(pushed), std::string::npos) << name;
    }
}

TEST(FailedBuild, ResizeDecodesStayWithinTheMemoryBudget) {
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back("p" + std::to_string(i) + ".jpg");
    TProject p("budget", names);
    p.F.ResizeThreads = 4;
    p.F.ResizeMemoryBudget = 400 * 300 * 3 * 2;  // one decode at a time
    ASSERT_TRUE(p.F.ResizePictures(true, 0)) << p.F.ErrorText;
    EXPECT_EQ(p.F.DecodeCount, 8);
    EXPECT_EQ(p.F.MostDecodesAtOnce, 1);
    p.F.ResizeMemoryBudget = 400 * 300 * 3 * 2 * 2;  // two
    ASSERT_TRUE(p.F.ResizePictures(true, 0)) << p.F.ErrorText;
    EXPECT_LE(p.F.MostDecodesAtOnce, 2);
    EXPECT_GE(p.F.MostDecodesAtOnce, 1);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(fs::is_regular_file(p.Cache + "photo/" + std::to_string(i) + ".jpg"));
}

TEST(FailedBuild, FolderOrPipeGivenAsAPictureIsNamed) {
    TProject p("notpicture", {"a.jpg", "b.jpg"});
    fs::remove(p.Pics + "b.jpg");
    fs::create_directories(p.Pics + "b.jpg");
    EXPECT_FALSE(p.F.ResizePictures(false, 0));
    EXPECT_EQ(p.F.ErrorCode, fePictureUnreadable);
    EXPECT_EQ(p.F.ErrorText, p.Pics + "b.jpg");
    EXPECT_EQ(BuildErrorMessage(p.F.ErrorCode, p.F.ErrorText),
              "picture cannot be read: " + p.Pics + "b.jpg (a folder)");

    fs::remove(p.Pics + "b.jpg");
    ASSERT_EQ(mkfifo((p.Pics + "b.jpg").c_str(), 0600), 0);
    EXPECT_FALSE(p.F.ResizePictures(false, 0));  // refused without waiting for a writer
    EXPECT_EQ(p.F.ErrorCode, fePictureUnreadable);
    EXPECT_EQ(BuildErrorMessage(p.F.ErrorCode, p.F.ErrorText),
              "picture cannot be read: " + p.Pics + "b.jpg (not a regular file)");

    fs::remove(p.Pics + "b.jpg");
    EXPECT_FALSE(p.F.ResizePictures(false, 0));
    EXPECT_EQ(p.F.ErrorCode, feFileMissing);
    EXPECT_EQ(BuildErrorMessage(p.F.ErrorCode, p.F.ErrorText), "picture file missing: " + p.Pics + "b.jpg");
}

TEST(FailedBuild, APictureWithNoFolderNamesTheDamagedAlbum) {
    TProject p("nofolder", {"a.jpg", "b.jpg", "c.jpg"});
    // A damaged album: the second picture's folder index lies past the folder table, while b.jpg
    // itself is there in the album's one folder.
    p.List->Picts[1]->DirIndex = 3;
    ASSERT_TRUE(fs::is_regular_file(p.Pics + "b.jpg"));
    int reports = 0;
    p.F.OnResizeImage = [&](TFlashFrame*, int, int, const TDibBitmap*, const TDibBitmap*, bool&) { ++reports; };
    EXPECT_FALSE(p.F.ResizePictures(false, 0));
    EXPECT_EQ(p.F.ErrorCode, fePictureUnreadable);
    const std::string message = BuildErrorMessage(p.F.ErrorCode, p.F.ErrorText);
    EXPECT_EQ(message,
              "picture cannot be read: b.jpg (the album is damaged: folder number 3 is not among its 1 folder)");
    EXPECT_EQ(message.find("missing"), std::string::npos) << message;
    // the pictures before it are made, none after it, and no information file is written
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(fs::is_regular_file(p.Cache + "photo/1.jpg"));
    EXPECT_FALSE(fs::exists(p.Cache + "photo/3.jpg"));
    EXPECT_FALSE(fs::exists(p.Cache + "PhotoInfo.txt"));
}

TEST(FailedBuild, TrustFileThatIsAPipeIsLeftAlone) {
    TProject p("trustpipe", {"a.jpg"});
    ASSERT_TRUE(p.Build()) << p.F.ErrorText;
    const std::string trust = p.Tmp.Path + "Tovarel.cfg";
    ASSERT_EQ(mkfifo(trust.c_str(), 0600), 0);
    p.F.SetSecurityFile(trust);
    // In a child, so that a wait for a writer ends in a failure rather than a hung run.
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        p.F.AddToTrustFile(p.F.SWFFileName);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "waited on the pipe";
    struct stat st;
    ASSERT_EQ(stat(trust.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
