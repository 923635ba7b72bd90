/*
 * Runs the albumtool program as a child process and checks its exit status and its merged output.
 * Each test builds its input in a temporary folder, either an album written with the library's own
 * writer or pictures made from raw bytes, and then calls the tool on it. Damaged inputs are made
 * by changing the bytes of a good file. For these the tests ask above all that the tool ends by
 * itself with a status instead of dying from a signal.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "pictinfo/tests/ExifFixture.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/PictSort.h"

namespace {
struct TRun {
    int Status = -1;
    bool Signalled = false;
    std::string Out;
};

TRun RunTool(const std::string& args) {
    TRun r;
    // Error messages go to standard error, so they are merged into the output that the tests
    // search. The arguments pass through a shell unquoted, so paths must not hold spaces.
    std::string cmd = std::string(ALBUMTOOL_PATH) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    // When the tool cannot be started, Status stays -1, which no test accepts.
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.Out.append(buf, n);
    int st = pclose(p);
    r.Signalled = WIFSIGNALED(st);
    // A shell that waits for the tool reports its death as exit status 128 plus the signal, 139
    // for a segmentation fault; the checks on Status catch that form.
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

void WriteAlbum(const std::string& path) {
    TPicLS d;
    d.Table.Dirs.push_back({"/p/", 2});
    for (int i = 1; i <= 2; ++i) {
        auto p = NewPictInfo();
        p->FileName = "pic" + std::to_string(i) + ".jpg";
        p->Id = i;
        p->Exif.Kind = 3;
        // Start and end markers of a JPEG with the picture's number between them, so the two
        // thumbnails differ.
        p->Thumb = {0xFF, 0xD8, uint8_t(i), 0xFF, 0xD9};
        d.Table.Picts.push_back(std::move(p));
    }
    TSortPict g;
    g.Count = 2;
    g.Caption = "/p/";
    g.GroupKind = 5;
    d.Groups.push_back(g);
    RecountGroups(d.Groups);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(WriteListFile(d, path, nullptr, nullptr));
}
}  // namespace

TEST(AlbumTool, DumpAndRoundTrip) {
    TTempDir d;
    WriteAlbum(d / "A.jpe");
    TRun r = RunTool("dump " + (d / "A.jpe"));
    EXPECT_EQ(r.Status, 0) << r.Out;
    // "|" is how the tool shows the 0x19 separator.
    EXPECT_NE(r.Out.find("pic2.jpg:5|0|2|3"), std::string::npos) << r.Out;
    EXPECT_EQ(RunTool("roundtrip " + (d / "A.jpe") + " " + (d / "B.jpe")).Status, 0);
    // Equal bytes require the tool to carry over the cover as well as the list.
    EXPECT_EQ(ReadBytes(d / "A.jpe"), ReadBytes(d / "B.jpe"));
}

TEST(AlbumTool, BrokenAlbumsGiveAClearError) {
    TTempDir d;
    WriteAlbum(d / "A.jpe");
    auto good = ReadBytes(d / "A.jpe");
    // Cuts at 0, 97, 194 and so on, always shorter than the whole file, so each one must fail.
    for (size_t n = 0; n < good.size(); n += 97) {
        WriteBytes(d / "T.jpe", std::vector<uint8_t>(good.begin(), good.begin() + n));
        TRun r = RunTool("dump " + (d / "T.jpe"));
        EXPECT_FALSE(r.Signalled) << n;
        EXPECT_EQ(r.Status, 1) << n;
        EXPECT_NE(r.Out.find("albumtool: "), std::string::npos) << n;
    }
    // text lengths and counts pointing anywhere
    std::string body(good.end() - 283 - 0, good.end());
    for (uint32_t v : {0xFFFFFFFFu, 0x7FFFFFFFu, 1u}) {
        auto bad = good;
        size_t t = bad.size() - 283;
        // Overwrites four bytes, low byte first, at offset 271 of the last 283 bytes: 0x7FFFFFFF
        // becomes FF FF FF 7F.
        for (int i = 0; i < 4; ++i) bad[t + 271 + i] = uint8_t(v >> (8 * i));
        WriteBytes(d / "C.jpe", bad);
        TRun r = RunTool("dump " + (d / "C.jpe"));
        EXPECT_FALSE(r.Signalled);
        EXPECT_EQ(r.Status, 1) << r.Out;
    }
    EXPECT_EQ(RunTool("dump " + (d / "none.jpe")).Status, 1);
    EXPECT_EQ(RunTool("roundtrip " + (d / "none.jpe") + " " + (d / "x.jpe")).Status, 1);
}

TEST(AlbumTool, ExifOfGoodAndBrokenPictures) {
    TTempDir d;
    ExifFixture f = ExifFixture::Camera(false);
    WriteBytes(d / "good.jpg", f.Jpeg());
    TRun r = RunTool("exif " + (d / "good.jpg"));
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_NE(r.Out.find("F5.6"), std::string::npos);
    EXPECT_NE(r.Out.find("D70"), std::string::npos);
    // broken EXIF blocks: truncated directories and wild offsets
    auto j = f.Jpeg();
    for (size_t cut : {size_t(20), size_t(40), size_t(90)}) {
        auto b = j;
        // The file keeps its length; eight bytes, counted from the start of the TIFF data, become
        // 0xFF.
        for (size_t i = f.TiffStart() + cut; i < f.TiffStart() + cut + 8 && i < b.size(); ++i) b[i] = 0xFF;
        WriteBytes(d / "bad.jpg", b);
        TRun x = RunTool("exif " + (d / "bad.jpg"));
        EXPECT_FALSE(x.Signalled) << cut;
        // The damage may or may not reach something the reader needs, so both results are
        // accepted.
        EXPECT_TRUE(x.Status == 0 || x.Status == 1) << cut;
    }
    f.Signature = "Exix";
    WriteBytes(d / "nosig.jpg", f.Jpeg());
    TRun n = RunTool("exif " + (d / "nosig.jpg"));
    EXPECT_EQ(n.Status, 1);
    EXPECT_NE(n.Out.find("no usable EXIF"), std::string::npos);
    EXPECT_EQ(RunTool("exif " + (d / "missing.jpg")).Status, 1);
}

TEST(AlbumTool, ScanGroupsAFolder) {
    TTempDir d;
    std::filesystem::create_directories(d / "pics/sub");
    // The contents are not real pictures: files are picked by name, and unreadable EXIF must not
    // stop the scan.
    WriteBytes(d / "pics/b.jpg", std::vector<uint8_t>(5, 1));
    WriteBytes(d / "pics/a.png", std::vector<uint8_t>(5, 1));
    WriteBytes(d / "pics/sub/c.gif", std::vector<uint8_t>(5, 1));
    TRun r = RunTool("scan " + (d / "pics") + " --key 6 --grouped");
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_NE(r.Out.find("[1] A : a"), std::string::npos) << r.Out;
    // c.gif lies in the subfolder, so this also shows that the scan goes down into it.
    EXPECT_NE(r.Out.find("[1] C : c"), std::string::npos) << r.Out;
    EXPECT_EQ(RunTool("scan " + (d / "nothere")).Status, 1);
    EXPECT_EQ(RunTool("scan " + (d / "pics") + " --key x").Status, 1);
}
