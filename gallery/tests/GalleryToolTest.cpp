/*
 * Runs the built gallerytool as its own process and checks its exit code, its printed text and the
 * files it leaves. A test fills a temporary folder with pictures, adds a .pref file where it needs
 * settings, and calls the build command through RunTool. The finished movie is then read back for
 * its colours, fonts, texts and exports. Builds that should succeed run with HOME set to the
 * temporary folder. Where a test runs the tool more than once the order matters, since output and
 * cache stay between the runs.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GalleryFixtures.h"
#include "MovieFacts.h"
#include "swf/ControlTags.h"
#include "swf/FontTextRecords.h"
#include "swf/SWFReader.h"

namespace fs = std::filesystem;

namespace {

// Runs the tool; its output and exit status.
int RunTool(const std::string& args, std::string& out) {
    // Error output is joined to the normal output, so one text holds both. The shell splits args
    // at blanks, so paths must hold none.
    const std::string cmd = std::string(TOVAREL_BIN_DIR) + "/gallerytool " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    // A tool ended by a signal has no exit code and gives -1, so it cannot pass for one of the
    // tool's own codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a movie says of its stage colour and its fonts' texts.
struct TMovieLook {
    uint32_t Background = 0;
    // In the order of the movie's tags, which the tests rely on when they pick a font by index.
    // The pointers belong to Reader's tags and are good only as long as this object.
    std::vector<TSWFDefineFont2*> Fonts;
    // Height (twips) and colour of the static texts of each font.
    std::vector<std::pair<uint16_t, uint32_t>> TextsOf(uint16_t fontId) const {
        // Only records that name their font are taken; one that goes on with the font of the
        // record before it is passed over. The order is that of the movie, so the first entry is
        // the first text shown in that font.
        std::vector<std::pair<uint16_t, uint32_t>> out;
        for (auto& t : Reader.Tags)
            if (auto* d = dynamic_cast<TSWFDefineText*>(t.get()))
                for (auto& r : d->TextRecords)
                    if (r.StyleFlagsHasFont && r.FontId() == fontId)
                        out.push_back({r.TextHeight(), r.TextColor().RGB()});
        return out;
    }
    // Kept as a member because it owns the tags that Fonts points into.
    TSWFReader Reader;
    explicit TMovieLook(const std::string& path) {
        Reader.LoadFromFile(path);
        for (auto& t : Reader.Tags) {
            // A later background tag replaces an earlier one; without any the value stays 0, the
            // same as black.
            if (auto* b = dynamic_cast<TSWFSetBackgroundColor*>(t.get())) Background = b->Color.RGB();
            if (auto* f = dynamic_cast<TSWFDefineFont2*>(t.get())) Fonts.push_back(f);
        }
    }
};

}  // namespace

// The folder's pictures are read as the folder list reads them: EXIF for the caption and the turn,
// the main window's defaults without a .pref, the project's title font with one.
TEST(GalleryTool, PicturesReadWithTheirExifAndTheMainWindowsDefaults) {
    TGalleryTemp tmp("toolexif");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/";
    fs::create_directories(pics);
    WriteOrientedJpeg(pics + "a.jpg", 640, 480, 6, true);  // stored 480 x 640
    WriteTestPng(pics + "b.png", 200, 100);
    setenv("HOME", tmp.Path.c_str(), 1);
    std::string text;
    ASSERT_EQ(RunTool("build --pictures " + pics + " --out " + out, text), 0) << text;
    const std::string info = ReadFileText(out + "_cache/PhotoInfo.txt");
    // The first line belongs to a.jpg, the picture with EXIF data; the PNG has none to show.
    const std::string first = info.substr(0, info.find('\n'));
    // The fixture writes 07:08:09 and the line must show 07:08:08, so the odd second is not kept.
    EXPECT_NE(first.find("2021/05/06 07:08:08"), std::string::npos) << first;  // the shooting date
    EXPECT_NE(first.find("Look"), std::string::npos) << first;                 // the camera
    int w = 0, h = 0;
    ASSERT_TRUE(PictureSize(out + "_cache/photo/1.jpg", w, h));
    // A photo left as stored would come out higher than wide.
    EXPECT_EQ((std::pair{w, h}), (std::pair{640, 480}));  // turned upright before the fit

    // The program's data folder beside the tool gives the click sound, as it gives the window's.
    const std::vector<std::string> exports = ReadMovie(out + "Flash.swf").Exports;
    EXPECT_NE(std::find(exports.begin(), exports.end(), "SWFTICK_1"), exports.end());
    TMovieLook plain(out + "Flash.swf");
    EXPECT_EQ(plain.Background, 0xFFFFFFu);  // the white stage of the main window, not the builder's black
    // Four fonts are expected; the checks use number 2 for the title and number 0 for the loading
    // texts.
    ASSERT_EQ(plain.Fonts.size(), 4u);
    EXPECT_EQ(plain.Fonts[2]->FontName, "ＭＳ Ｐゴシック");
    ASSERT_FALSE(plain.TextsOf(plain.Fonts[2]->FontId).empty());
    for (auto [height, colour] : plain.TextsOf(plain.Fonts[2]->FontId)) {
        // Heights are in twips: 20 x 26 / 19 comes to 27 whole pixels, and 27 x 20 = 540.
        EXPECT_EQ(height, 27 * 20);    // 20 x 26 / 19
        EXPECT_EQ(colour, 0x000000u);  // the standard white title made readable on the white stage
    }

    const std::string pref = tmp.Path + "p.pref";
    // The title gets size 12, style 3 (bold and italic below), a green colour and a font name.
    std::ofstream(pref) << "[Flash]\r\nTitleFontAttr=12|3|00C000|DejaVu Sans\r\nColorStage=102030\r\n";
    // This build writes over the first movie, so everything about the plain one had to be read
    // before.
    ASSERT_EQ(RunTool("build --pictures " + pics + " --out " + out + " --pref " + pref, text), 0) << text;
    TMovieLook styled(out + "Flash.swf");
    // The .pref file names the stage colour with blue first: 102030 is blue 10, green 20, red 30,
    // which is 302010 with red first. The title's 00C000 reads the same both ways, so only the
    // stage shows the order.
    EXPECT_EQ(styled.Background, 0x302010u);
    ASSERT_EQ(styled.Fonts.size(), 4u);
    EXPECT_EQ(styled.Fonts[2]->FontName, "DejaVu Sans");
    EXPECT_TRUE(styled.Fonts[2]->FontFlagsBold && styled.Fonts[2]->FontFlagsItalic);
    const auto title = styled.TextsOf(styled.Fonts[2]->FontId);
    ASSERT_FALSE(title.empty());
    // Size 12 becomes 12 x 96 / 72 = 16 pixels, or 320 twips.
    EXPECT_EQ(title[0], (std::pair<uint16_t, uint32_t>{16 * 20, 0x00C000u}));
    // the loading texts take the title's colour
    const auto loading = styled.TextsOf(styled.Fonts[0]->FontId);
    ASSERT_FALSE(loading.empty());
    EXPECT_EQ(loading[0].second, 0x00C000u);
}

// One good picture does not save the build: the bad one ends it with code 12, its path is printed
// and no movie is left.
TEST(GalleryTool, UnreadablePictureFailsWithItsPath) {
    TGalleryTemp tmp("toolbroken");
    const std::string pics = tmp.Path + "pics/";
    fs::create_directories(pics);
    WriteTestJpeg(pics + "a.jpg", 64, 48, 0);
    std::ofstream(pics + "b.jpg") << "not a picture";
    setenv("HOME", tmp.Path.c_str(), 1);
    std::string text;
    EXPECT_EQ(RunTool("build --pictures " + pics + " --out " + tmp.Path + "out", text), 12) << text;
    EXPECT_NE(text.find(pics + "b.jpg"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(tmp.Path + "out/Flash.swf"));
}

TEST(GalleryTool, CameraPicturesCacheReuseAndRemake) {
    TGalleryTemp tmp("tool");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/", cache = tmp.Path + "cache/";
    fs::create_directories(pics);
    // The seed differs from picture to picture, and the numbers 100 to 119 have equal length, so
    // sorting by name keeps them in this order. The sides are 4 to 3, like the boxes asked for
    // below, so the results fill those boxes exactly.
    for (int i = 0; i < 20; ++i) WriteTestJpeg(pics + "IMG_" + std::to_string(100 + i) + ".jpg", 4000, 3000, i, 80);
    const std::string pref = tmp.Path + "p.pref";
    std::ofstream(pref) << "[Flash]\r\nPhotoWd=320\r\nPhotoHt=240\r\nThumbWd=100\r\nThumbHt=75\r\n[ComPref]\r\n"
                           "ImageSavedInSWF=0\r\n";
    // Every run uses the same command; only the .pref file behind it changes.
    const std::string common = "build --pictures " + pics + " --out " + out + " --cache " + cache + " --pref " + pref;
    setenv("HOME", tmp.Path.c_str(), 1);  // the trust file goes below the temporary folder
    std::string text;
    ASSERT_EQ(RunTool(common, text), 0) << text;
    EXPECT_NE(text.find("picture 20/20"), std::string::npos);
    // The first run finds an empty cache and has to decode all the pictures.
    EXPECT_NE(text.find("decoded 20"), std::string::npos);
    for (const char* f : {"Flash.swf", "Flash.html"}) EXPECT_TRUE(fs::exists(out + f)) << f;
    int w = 0, h = 0;
    ASSERT_TRUE(PictureSize(out + "photo/20.jpg", w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ASSERT_TRUE(PictureSize(out + "thumb/1.jpg", w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 75);
    std::string info = ReadFileText(cache + "PhotoInfo.txt");
    // PhotoInfo.txt holds one line for each picture.
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 20);

    ASSERT_EQ(RunTool(common, text), 0) << text;
    // Nothing changed since the first run, so the cache serves every picture and none is decoded.
    EXPECT_NE(text.find("decoded 0"), std::string::npos) << text;

    // Taken before the third run, to compare with the time after it.
    const auto thumbTime = fs::last_write_time(cache + "thumb/5.jpg");
    // Only the photo box grows, from 320 x 240 to 400 x 300; the thumbnail box stays at 100 x 75.
    std::ofstream(pref) << "[Flash]\r\nPhotoWd=400\r\nPhotoHt=300\r\nThumbWd=100\r\nThumbHt=75\r\n";
    ASSERT_EQ(RunTool(common, text), 0) << text;
    EXPECT_NE(text.find("decoded 20"), std::string::npos) << text;
    ASSERT_TRUE(PictureSize(cache + "photo/5.jpg", w, h));
    EXPECT_EQ(w, 400);
    // The pictures were decoded again for the larger photos, yet the thumbnail still fits its box
    // and must not be written anew.
    EXPECT_EQ(fs::last_write_time(cache + "thumb/5.jpg"), thumbTime);
}

// A piece of music the movie cannot carry: the movie is made and the tool says what it left out.
TEST(GalleryTool, SaysWhichMusicTheMovieLeftOut) {
    TGalleryTemp tmp("toolmusicnote");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/";
    fs::create_directories(pics);
    WriteTestJpeg(pics + "a.jpg", 320, 240, 0);
    const std::string junk = tmp.Path + "junk.mp3";
    std::ofstream(junk) << "not a sound";
    const std::string pref = tmp.Path + "p.pref";
    // SoundSavedInSWF=1 asks for the music inside the movie, so the tool has to make out what kind
    // of sound it is. With 0, as in the music list test below, files that hold no sound are copied
    // as they are.
    std::ofstream(pref) << "[Flash]\r\nMusicON=1\r\n[ComPref]\r\nImageSavedInSWF=0\r\nSoundSavedInSWF=1\r\n";
    setenv("HOME", tmp.Path.c_str(), 1);
    std::string text;
    ASSERT_EQ(RunTool("build --pictures " + pics + " --out " + out + " --pref " + pref + " --music " + junk, text), 0)
        << text;
    EXPECT_NE(text.find("gallerytool: note: " + junk + ": not a PCM, ADPCM or MP3 sound"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(out + "Flash.swf"));
}

TEST(GalleryTool, BadArgumentsAndMissingFolder) {
    std::string text;
    // Code 2 stands for a command line that is not complete, here one without pictures; a folder
    // that holds none gives 10 below.
    EXPECT_EQ(RunTool("build --out /tmp/x", text), 2);
    TGalleryTemp tmp("toolbad");
    fs::create_directories(tmp.Path + "empty");
    EXPECT_EQ(RunTool("build --pictures " + tmp.Path + "empty --out " + tmp.Path + "o", text), 10) << text;
}

TEST(GalleryTool, MusicListCopiedAndMissingPieceRefused) {
    TGalleryTemp tmp("toolmusic");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/", tunes = tmp.Path + "tunes/";
    fs::create_directories(pics);
    fs::create_directories(tunes);
    WriteTestJpeg(pics + "a.jpg", 320, 240, 0);
    // Each file holds its own name as its text, so the check on the copies also shows a mix-up of
    // the two.
    for (const char* n : {"b.mp3", "a.mp3"}) std::ofstream(tunes + n) << n;
    const std::string pref = tmp.Path + "p.pref";
    std::ofstream(pref) << "[Flash]\r\nMusicON=1\r\n[ComPref]\r\nImageSavedInSWF=0\r\nSoundSavedInSWF=0\r\n";
    const std::string common = "build --pictures " + pics + " --out " + out + " --pref " + pref;
    setenv("HOME", tmp.Path.c_str(), 1);
    std::string text;
    // The pieces are given as b, then a, against the order of their names.
    ASSERT_EQ(RunTool(common + " --music " + tunes + "b.mp3 --music " + tunes + "a.mp3 --template", text), 0) << text;
    for (const char* n : {"b.mp3", "a.mp3"}) EXPECT_EQ(ReadFileText(out + "music/" + n), n);

    // A new output folder, since the first build left a Flash.swf in the other and the check for
    // none would fail there.
    const std::string again = tmp.Path + "again/";
    EXPECT_EQ(RunTool("build --pictures " + pics + " --out " + again + " --pref " + pref + " --music " + tunes +
                          "a.mp3 --music " + tunes + "gone.mp3",
                      text),
              1);
    EXPECT_NE(text.find("gone.mp3: no such music file"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(again + "Flash.swf"));
    // The option without a value is a fault of the command line, so it gives 2, while a named file
    // that does not exist gave 1.
    EXPECT_EQ(RunTool(common + " --music", text), 2);
}
