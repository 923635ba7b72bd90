/*
 * Checks movie reading on two levels: TSWFReader is called directly, and the swfdump program is
 * run through a shell and judged by its exit status and printed text. Movies come from the movie
 * classes or from tag bytes written by hand, and some are then cut or damaged. Tests that need
 * files put them in a TTempDir, which must outlive every run that reads them. The swfdump tests
 * need the built program under TOVAREL_BINARY_DIR.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SWFTestUtil.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashSprite.h"
#include "swf/SWFReader.h"
#include "swf/SpriteTags.h"

namespace {

namespace fs = std::filesystem;

// Exit status and printed text of one run. Status is -1 when the child did not exit by itself.
struct TRun {
    int Status;
    std::string Output;
};

// Prefix: shell commands run first, such as a memory limit.
TRun SwfDump(const std::string& Args, const std::string& Prefix = "") {
    // Args reaches the shell unquoted, so paths in it must hold no spaces or shell characters.
    // Error output is joined to standard output because popen reads only the latter.
    std::string cmd = Prefix + std::string(TOVAREL_BINARY_DIR) + "/bin/swfdump " + Args + " 2>&1";
    TRun r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.Output.append(buf, n);
    // Closed after reading to the end: closing earlier could stop a program that is still
    // printing.
    int st = pclose(p);
    // A crash shows up as -1, or as a status above 128 when the shell reports the signal, so it
    // can't be mistaken for the statuses 0, 1 and 2 that the tests expect.
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A folder that lives as long as the test. The process id and the test name keep tests that run
// side by side apart, and the destructor removes the folder even when an ASSERT leaves the test
// early.
struct TTempDir {
    fs::path P = fs::temp_directory_path() /
        ("swfreader-" + std::to_string(::getpid()) + "-" +
         testing::UnitTest::GetInstance()->current_test_info()->name());
    TTempDir() { fs::create_directories(P); }
    ~TTempDir() { fs::remove_all(P); }
};

// A movie using sprites, init actions, exports, clip actions, filters, labels and branches.
TBytes RichMovie(bool Compressed) {
    TFlashMovie m(0, 0, 320, 240, 24, true);
    // Filters came with version 8 of the format, and the placement below uses one.
    m.SetVersion(8);
    m.SetCompressed(Compressed);
    m.BackgroundColor().SetRGB(0x336699);
    TFlashSprite* s = m.AddSprite();
    TFlashActionScript& sa = s->FrameActions();
    // The branch target is set after the Push, so a taken jump lands on Stop. swfdump has to turn
    // this distance back into a label.
    TSWFActionIf* skip = sa.If();
    sa.PushValue(std::string("x"));
    sa.SetMarker(skip->BranchMarker());
    sa.Stop();
    s->ShowFrame();
    s->InitActions().PushValue(int64_t(1));
    m.ExportAssets("Clip", s->GetCharacterId());
    TFlashPlaceObject* p = m.PlaceObject(s, 1);
    p->SetName("c");
    p->ShadowFilter();
    p->AddClipAction(ClipEventBit(ceEnterFrame))->Add<TSWFActionPlay>();
    m.FrameLabel = "one";
    // The function body ends where its end marker is set, so it holds just the Return. The marker
    // has to be set after the last action of the body.
    TSWFActionDefineFunction2* f = m.FrameActions().DefineFunction2("f", {}, 1);
    m.FrameActions().Return();
    m.FrameActions().SetMarker(f->EndMarker());
    // Two frames are shown here, which the header tests find again as a frame count of 2.
    m.ShowFrame(2);
    m.MakeStream();
    TMemoryStream out;
    m.SaveToStream(out);
    return out.Bytes();
}

void WriteFile(const fs::path& P, const TBytes& B) {
    std::ofstream(P, std::ios::binary)
        .write(reinterpret_cast<const char*>(B.data()), static_cast<std::streamsize>(B.size()));
}

TEST(SWFReader, ReadsHeaderAndTags) {
    TBytes b = RichMovie(true);
    TMemoryStream ms(b);
    TSWFReader r;
    r.LoadFromStream(ms);
    EXPECT_EQ(r.Signature, "CWS");
    EXPECT_EQ(r.Version, 8);
    // The length field counts the movie as it is when unpacked, including the 8 bytes ahead of the
    // compressed part. The same movie is therefore built without compression to get the expected
    // value.
    EXPECT_EQ(r.FileLength, [&] {
        TMemoryStream p(RichMovie(false));
        return static_cast<uint32_t>(p.Size());
    }());
    // Coordinates are in twips, 20 to a pixel: 320 * 20 = 6400.
    EXPECT_EQ(r.FrameRect.XMax, 6400);
    // The rate is 8.8 fixed point: 24 * 256 = 0x1800.
    EXPECT_EQ(r.FrameRate, 0x1800);
    EXPECT_EQ(r.FrameCount, 2);
    EXPECT_TRUE(CheckDefinitionOrder(r.Tags).empty());
}

TEST(SWFReader, RejectsWhatIsNotAMovie) {
    // In turn: nothing at all, a header that stops after the version, another file type, a claimed
    // length of 7 that is less than the 8 bytes of the header itself, and a compressed movie whose
    // body is no zlib stream.
    for (const TBytes& b : {Hex(""), Hex("'FWS' 08"), Hex("'GIF89a' 00 00 00 00"), Hex("'FWS' 08 07 00 00 00"),
                            Hex("'CWS' 08 20 00 00 00 01 02 03 04 05")}) {
        TMemoryStream ms(b);
        TSWFReader r;
        EXPECT_THROW(r.LoadFromStream(ms), ESWFError) << ToHex(b);
    }
}

// An uncompressed version 8 movie of the given tag bytes; its first tag stands at offset 13.
TBytes PlainMovie(const TBytes& Tags) {
    // The 8 fixed bytes are followed by an empty rectangle in one byte, the rate of 12 in two and
    // the frame count of 1 in two, which makes 13.
    TBytes m = Hex("'FWS' 08 00 00 00 00 00 00 0C 01 00");
    m.insert(m.end(), Tags.begin(), Tags.end());
    uint32_t n = static_cast<uint32_t>(m.size());
    // The length goes into bytes 4 to 7, low byte first. It covers the whole file, so it can't be
    // filled in until the tags are appended.
    for (int i = 0; i < 4; ++i) m[4 + i] = static_cast<uint8_t>(n >> (8 * i));
    return m;
}

TEST(SWFReader, ErrorsNameTheTagItsOffsetAndTheAction) {
    // The first header, 05 03, is 0x0305: code 12 and length 5. Its Push claims 5 data bytes where
    // 2 are left. In the second case the Push keeps within the tag, but its 3 bytes hold a type 6
    // value that needs 8 more. The sprite case gives offset 19: 13, plus 2 for the sprite's header
    // and 4 for its id and frame count. The last two cases break the tag header itself, by a
    // length of 10 with 2 bytes left and by a long form without its length field.
    struct {
        TBytes tags;
        std::string message;
    } cases[] = {
        {Hex("05 03 96 05 00 00 'a' 00 00"),
         "Tag 0x0C (DoAction) at offset 13: Action 0x96 (Push) at byte 0 of the tag body runs past the end of the "
         "data"},
        {Hex("09 03 07 96 03 00 06 00 00 00 00 00 00"),
         "Tag 0x0C (DoAction) at offset 13: Action 0x96 (Push) at byte 1 of the tag body: Unexpected end of data"},
        // Inside a sprite, the inner tag is named with its place in the file.
        {Hex("CB 09 01 00 01 00 05 03 96 05 00 00 'a' 00 00 00 00"),
         "Tag 0x0C (DoAction) at offset 19: Action 0x96 (Push) at byte 0 of the tag body runs past the end of the "
         "data"},
        {Hex("0A 03 07 00"), "Tag 0x0C (DoAction) at offset 13 runs past the end of the data"},
        {Hex("3F 03 07"), "Tag 0x0C (DoAction) at offset 13: its length runs past the end of the data"},
    };
    for (const auto& c : cases) {
        TMemoryStream ms(PlainMovie(c.tags));
        TSWFReader r;
        try {
            r.LoadFromStream(ms);
            ADD_FAILURE() << "read: " << c.message;
        } catch (const ESWFError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SWFReader, AFolderOrADeviceIsNoMovie) {
    TTempDir d;
    fs::create_directory(d.P / "movie.swf");
    // The link has a movie's name but leads to a device whose data has no end, so the kind of file
    // must be checked before its content is read.
    fs::create_symlink("/dev/zero", d.P / "zero.swf");
    struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {d.P / "movie.swf", "\"" + (d.P / "movie.swf").string() + "\" is a folder, not a file"},
        {d.P / "zero.swf", "\"" + (d.P / "zero.swf").string() + "\" is not a regular file"},
    };
    for (const auto& c : cases) {
        TSWFReader r;
        try {
            r.LoadFromFile(c.path.string());
            ADD_FAILURE() << c.path;
        } catch (const ESWFError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The program has to pass on the reader's own message.
        TRun dump = SwfDump(c.path.string());
        EXPECT_EQ(dump.Status, 1);
        EXPECT_NE(dump.Output.find(c.message), std::string::npos) << dump.Output;
    }
}

// A compressed movie of a few bytes that claims 500 MB is read within a small memory limit.
TEST(SwfDump, ASmallCompressedMovieClaimingAHugeLengthTakesLittleMemory) {
    TTempDir d;
    std::vector<uint8_t> body(4096, 0);
    // compressBound gives room for the worst case; compress2 then sets n to the size really used.
    uLongf n = compressBound(body.size());
    TBytes z(n);
    ASSERT_EQ(compress2(z.data(), &n, body.data(), body.size(), 9), Z_OK);
    // The last 4 bytes of a zlib stream are its checksum. Without them all 4096 zeros still
    // unpack, but the stream never reports its end.
    z.resize(n - 4);  // the stream has no end
    // The length bytes 00 00 00 1F read as 0x1F000000, which is 520093696. What is found is 8
    // header bytes plus 4096 unpacked ones, 4104.
    TBytes file = Hex("'CWS' 08 00 00 00 1F");
    file.insert(file.end(), z.begin(), z.end());
    WriteFile(d.P / "big.swf", file);
    // The limit is in units of 1024 bytes, so about 150 MB. Reserving the claimed length up front
    // would fail, and the expected message would not appear.
    TRun limited = SwfDump((d.P / "big.swf").string(), "ulimit -v 150000; ");
    EXPECT_EQ(limited.Status, 1);
    EXPECT_NE(limited.Output.find("The movie is truncated: 520093696 bytes expected, 4104 found"), std::string::npos)
        << limited.Output;
}

TEST(SWFReader, DefinitionOrderFindsAUseBeforeTheDefinition) {
    TFlashMovie m(0, 0, 10, 10, 12, true);
    TFlashSprite* a = m.AddSprite();
    TFlashSprite* b = m.AddSprite();
    m.PlaceObject(b, 1);
    // Sprite 1 now uses sprite 2, which is defined after it. The placement on the main timeline
    // comes after both definitions, so exactly one problem is expected.
    a->ControlTags().push_back(std::make_unique<TFlashPlaceObject>(&m, 1, b));  // bypasses the move
    m.MakeStream();
    TMemoryStream out;
    m.SaveToStream(out);
    // Rewound so that the reader starts at the signature.
    out.SetPosition(0);
    TSWFReader r;
    r.LoadFromStream(out);
    auto problems = CheckDefinitionOrder(r.Tags);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("character 2"), std::string::npos);
}

TEST(SwfDump, PrintsHeaderTagsAndActions) {
    TTempDir d;
    WriteFile(d.P / "m.swf", RichMovie(true));
    // --actions adds the action listings and --check the definition order line at the end. The
    // checks below look for pieces of the output, so other lines may change freely.
    TRun r = SwfDump((d.P / "m.swf").string() + " --actions --check");
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("CWS version 8, 320x240 px, 24.00 fps, 2 frames"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("  [39] DefineSprite"), std::string::npos);
    EXPECT_NE(r.Output.find("    [12] DoAction"), std::string::npos);  // indented inside the sprite
    EXPECT_NE(r.Output.find("If label 1"), std::string::npos);
    EXPECT_NE(r.Output.find("label 1:"), std::string::npos);
    EXPECT_NE(r.Output.find("Push 'x' (string)"), std::string::npos);
    EXPECT_NE(r.Output.find("Push 1 (integer)"), std::string::npos);
    EXPECT_NE(r.Output.find("DefineFunction2 f() registers 1 end label 1"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("events 0x40"), std::string::npos);
    // 9 bytes: a count of 2, an id of 2 and "Clip" with its closing zero, 5.
    EXPECT_NE(r.Output.find("[56] ExportAssets, 9 bytes: 1 \"Clip\"\n"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("[43] FrameLabel, 4 bytes, label \"one\""), std::string::npos);
    // 11 bytes: the sprite id takes 2, the Push of an integer 8 (code, two length bytes, type,
    // four value bytes) and the end of the actions 1.
    EXPECT_NE(r.Output.find("[59] DoInitAction, 11 bytes, sprite 1"), std::string::npos);
    EXPECT_NE(r.Output.find("definition order: ok"), std::string::npos);
}

TEST(SwfDump, PrintsTheMainFieldsOfTags) {
    TTempDir d;
    // Written by hand so that each field has a known value. In the text field, the flags 81 00
    // announce a text and a font. In the placement, 22 announces a name and a character, which is
    // why both follow the depth.
    WriteFile(d.P / "f.swf",
              PlainMovie(Hex("C4 0A 'one' 00  09 0E 01 00 04 00 'Clip' 00  50 0E 'lib.swf' 00 01 00 07 00 'Btn' 00"
                             "  08 16 02 00 'Face' 00 00  4F 09 01 00 00 81 00 02 00 F0 00 'v' 00 'hi' 0A 00"
                             "  87 06 22 01 00 04 00 'c' 00  00 00")));
    TRun r = SwfDump((d.P / "f.swf").string());
    EXPECT_EQ(r.Status, 0) << r.Output;
    // The line feed in the text is expected as \x0A, so a tag keeps to one line of output.
    for (const char* line : {"[43] FrameLabel, 4 bytes, label \"one\"\n", "[56] ExportAssets, 9 bytes: 4 \"Clip\"\n",
                             "[57] ImportAssets, 16 bytes, from \"lib.swf\": 7 \"Btn\"\n",
                             "[88] DefineFontName, 8 bytes, font 2 \"Face\"\n",
                             "[37] DefineEditText, 15 bytes, id 1, font 2, variable \"v\", text \"hi\\x0A\"\n",
                             "[26] PlaceObject2, 7 bytes, depth 1, character 4, name \"c\"\n"})
        EXPECT_NE(r.Output.find(line), std::string::npos) << line << r.Output;
}

// Every test movie cut short: a message and exit status 1, never a crash.
TEST(SwfDump, TruncatedMoviesFailCleanly) {
    TTempDir d;
    for (bool compressed : {false, true}) {
        TBytes whole = RichMovie(compressed);
        // The first cuts fall in and just after the 8 fixed header bytes, the others inside the
        // tags and at the very end. In the compressed movie the last three fall in the zlib
        // checksum, so complete data with a short ending must be refused too.
        std::vector<size_t> cuts = {0,
                                    1,
                                    3,
                                    7,
                                    8,
                                    9,
                                    12,
                                    20,
                                    21,
                                    40,
                                    whole.size() / 3,
                                    whole.size() / 2,
                                    whole.size() - 3,
                                    whole.size() - 2,
                                    whole.size() - 1};
        for (size_t n : cuts) {
            fs::path f = d.P / ("cut" + std::to_string(n) + ".swf");
            // The min keeps the range inside the movie should a fixed cut be larger than the movie
            // is.
            WriteFile(f, TBytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(std::min(n, whole.size()))));
            TRun r = SwfDump(f.string() + " --actions");
            EXPECT_EQ(r.Status, 1) << "compressed " << compressed << " cut at " << n << "\n" << r.Output;
            EXPECT_NE(r.Output.find("swfdump: "), std::string::npos) << r.Output;
        }
    }
}

// Damaged bytes inside a movie give a message, not a crash.
TEST(SwfDump, DamagedMoviesNeverCrash) {
    TTempDir d;
    TBytes whole = RichMovie(false);
    for (size_t at = 21; at < whole.size(); at += 3) {
        TBytes b = whole;
        // All eight bits of one byte are turned over in a fresh copy, so damage does not add up
        // from round to round. The start at 21 spares the signature, version and length.
        b[at] ^= 0xFF;
        fs::path f = d.P / "damaged.swf";
        WriteFile(f, b);
        TRun r = SwfDump(f.string() + " --actions");
        // Damage may still leave a readable movie, for instance by changing a colour, so both
        // statuses are accepted.
        EXPECT_TRUE(r.Status == 0 || r.Status == 1) << "byte " << at << " status " << r.Status << "\n" << r.Output;
    }
}

TEST(SwfDump, CheckReportsUseBeforeDefinition) {
    TTempDir d;
    TFlashMovie m(0, 0, 10, 10, 12, true);
    TFlashSprite* a = m.AddSprite();
    TFlashSprite* b = m.AddSprite();
    // Pushed straight into the sprite's tags, past PlaceObject, which would have put the
    // definition of b ahead of a.
    a->ControlTags().push_back(std::make_unique<TFlashPlaceObject>(&m, 1, b));
    m.PlaceObject(a, 1);
    m.MakeStream();
    m.SaveToFile((d.P / "bad.swf").string());
    TRun r = SwfDump((d.P / "bad.swf").string() + " --check");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Output.find("error: character 2 is used"), std::string::npos) << r.Output;
    // Status 1 stands for a movie that can't be read or fails the check, 2 for a call without a
    // file.
    EXPECT_EQ(SwfDump((d.P / "missing.swf").string()).Status, 1);
    EXPECT_EQ(SwfDump("").Status, 2);
}

TEST(SwfDump, ListsButtonConditionActions) {
    TTempDir d;
    TFlashMovie m(0, 0, 10, 10, 12, true);
    // Becomes character 1, which the button's record shows. Without it, --check would have a use
    // with no definition.
    m.AddSprite();
    auto button = std::make_unique<TSWFByteCodeTag>();
    button->TagIDFrom = 34;
    // Id 2, flags, then the action offset 0x0A, counted from its own place at byte 3, so it leads
    // to byte 13. Between them stand one button record for character 1 and the zero that ends the
    // records. At 13 the size 0 marks the last condition block, followed by conditions 0x0008, a
    // Stop and the end.
    TBytes body = Hex("02 00 00 0A 00 01 01 00 01 00 00 00 00 00 00 08 00 07 00");
    button->AppendData(body.data(), body.size());
    m.AddFlashObject(std::move(button));
    m.MakeStream();
    m.SaveToFile((d.P / "button.swf").string());
    TRun r = SwfDump((d.P / "button.swf").string() + " --actions --check");
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("[34] DefineButton2, 19 bytes, id 2"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("conditions 0x0008\n        Stop"), std::string::npos) << r.Output;
    // A button body cut short is reported, not a crash.
    auto cut = std::make_unique<TSWFByteCodeTag>();
    cut->TagIDFrom = 34;
    // The offset 0x40 points far past the end of these five bytes.
    TBytes bad = Hex("02 00 00 40 00");
    cut->AppendData(bad.data(), bad.size());
    TFlashMovie m2(0, 0, 10, 10, 12, true);
    m2.AddFlashObject(std::move(cut));
    m2.MakeStream();
    m2.SaveToFile((d.P / "badbutton.swf").string());
    TRun r2 = SwfDump((d.P / "badbutton.swf").string() + " --actions");
    EXPECT_EQ(r2.Status, 1) << r2.Output;
}

// Nested sprites placed into one another: swfdump finds every definition ahead of its first use.
TEST(SwfDump, NestedPlacementsKeepDefinitionsAhead) {
    TTempDir d;
    TFlashMovie m(0, 0, 10, 10, 12, true);
    TFlashSprite* outer = m.AddSprite();
    m.AddSprite();
    TFlashSprite* inner = m.AddSprite();
    TFlashSprite* leaf = m.AddSprite();
    // Leaf is made after inner, and inner after outer, so each placement needs a definition moved
    // forward. When inner moves ahead of outer, leaf must still be ahead of inner: the order has
    // to end as leaf, inner, outer.
    inner->PlaceObject(leaf, 1);
    outer->PlaceObject(inner, 1);
    m.PlaceObject(outer, 1);
    m.ShowFrame();
    m.MakeStream();
    m.SaveToFile((d.P / "nested.swf").string());
    TRun r = SwfDump((d.P / "nested.swf").string() + " --check");
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("definition order: ok"), std::string::npos) << r.Output;
}

}  // namespace
