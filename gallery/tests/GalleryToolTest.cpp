#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GalleryFixtures.h"

namespace fs = std::filesystem;

namespace {

// Runs the tool; its output and exit status.
int RunTool(const std::string& args, std::string& out) {
    const std::string cmd = std::string(TOVAREL_BIN_DIR) + "/gallerytool " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(GalleryTool, CameraPicturesCacheReuseAndRemake) {
    TGalleryTemp tmp("tool");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/", cache = tmp.Path + "cache/";
    fs::create_directories(pics);
    for (int i = 0; i < 20; ++i) WriteTestJpeg(pics + "IMG_" + std::to_string(100 + i) + ".jpg", 4000, 3000, i, 80);
    const std::string pref = tmp.Path + "p.pref";
    std::ofstream(pref) << "[Flash]\r\nPhotoWd=320\r\nPhotoHt=240\r\nThumbWd=100\r\nThumbHt=75\r\n[ComPref]\r\n"
                           "ImageSavedInSWF=0\r\n";
    const std::string common = "build --pictures " + pics + " --out " + out + " --cache " + cache + " --pref " + pref;
    setenv("HOME", tmp.Path.c_str(), 1);  // the trust file goes below the temporary folder
    std::string text;
    ASSERT_EQ(RunTool(common, text), 0) << text;
    EXPECT_NE(text.find("picture 20/20"), std::string::npos);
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
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 20);

    ASSERT_EQ(RunTool(common, text), 0) << text;
    EXPECT_NE(text.find("decoded 0"), std::string::npos) << text;

    const auto thumbTime = fs::last_write_time(cache + "thumb/5.jpg");
    std::ofstream(pref) << "[Flash]\r\nPhotoWd=400\r\nPhotoHt=300\r\nThumbWd=100\r\nThumbHt=75\r\n";
    ASSERT_EQ(RunTool(common, text), 0) << text;
    EXPECT_NE(text.find("decoded 20"), std::string::npos) << text;
    ASSERT_TRUE(PictureSize(cache + "photo/5.jpg", w, h));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(fs::last_write_time(cache + "thumb/5.jpg"), thumbTime);
}

TEST(GalleryTool, BadArgumentsAndMissingFolder) {
    std::string text;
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
    for (const char* n : {"b.mp3", "a.mp3"}) std::ofstream(tunes + n) << n;
    const std::string pref = tmp.Path + "p.pref";
    std::ofstream(pref) << "[Flash]\r\nMusicON=1\r\n[ComPref]\r\nImageSavedInSWF=0\r\nSoundSavedInSWF=0\r\n";
    const std::string common = "build --pictures " + pics + " --out " + out + " --pref " + pref;
    setenv("HOME", tmp.Path.c_str(), 1);
    std::string text;
    ASSERT_EQ(RunTool(common + " --music " + tunes + "b.mp3 --music " + tunes + "a.mp3 --template", text), 0) << text;
    for (const char* n : {"b.mp3", "a.mp3"}) EXPECT_EQ(ReadFileText(out + "music/" + n), n);

    const std::string again = tmp.Path + "again/";
    EXPECT_EQ(RunTool("build --pictures " + pics + " --out " + again + " --pref " + pref + " --music " + tunes +
                          "a.mp3 --music " + tunes + "gone.mp3",
                      text),
              1);
    EXPECT_NE(text.find("gone.mp3: no such music file"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(again + "Flash.swf"));
    EXPECT_EQ(RunTool(common + " --music", text), 2);
}
