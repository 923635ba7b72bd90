// The developer's test movies: the script test movie and the mask-transition
// test movie.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GalleryFixtures.h"
#include "MovieFacts.h"
#include "gallery/FlashFrame.h"

namespace fs = std::filesystem;

namespace {

// Makes the two developer test movies through TFlashFrame and reads the written files back with
// ReadMovie. Each test sets up a TTestMovieRun, whose temporary folder takes the script and the
// movie and whose OnOpenMovie handler records the names handed on for opening. A result is judged
// by the return value, by ErrorCode and ErrorText, by the facts read from the movie and by the
// Opened list.
void WriteScript(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The handler keeps a pointer to this object, so a run has to stay where it was built and must not
// be copied or moved.
struct TTestMovieRun {
    TGalleryTemp Tmp{"testmovies"};
    TFlashFrame F;
    std::vector<std::string> Opened;
    TTestMovieRun() {
        F.OnOpenMovie = [this](TFlashFrame*, const std::string& name) { Opened.push_back(name); };
    }
};

}  // namespace

TEST(TestMovies, ScriptMovieCompilesItsScriptIntoFrameOne) {
    TTestMovieRun t;
    const std::string movie = t.Tmp.Path + "blur.swf", script = t.Tmp.Path + "blur.as";
    WriteScript(script, "var n = 1;\nn = n + 2;\n");
    ASSERT_TRUE(t.F.MakeTestMovie(movie, script));
    const TMovieFacts m = ReadMovie(movie);
    EXPECT_EQ(m.Signature, "CWS");
    EXPECT_EQ(m.Version, 8);
    EXPECT_EQ(m.Frames, 1);
    EXPECT_EQ(m.Width, 640);
    EXPECT_EQ(m.Height, 480);
    EXPECT_GT(ActionTotal(m), 0u);
    EXPECT_EQ(t.Opened, std::vector<std::string>{movie});
}

TEST(TestMovies, MissingScriptGivesAnEmptyMovieThatIsStillOpened) {
    TTestMovieRun t;
    const std::string movie = t.Tmp.Path + "blur.swf";
    // An absent script counts as an empty one: the call succeeds and ErrorCode stays 0, unlike a
    // script that fails to compile.
    ASSERT_TRUE(t.F.MakeTestMovie(movie, t.Tmp.Path + "none.as"));
    const TMovieFacts m = ReadMovie(movie);
    EXPECT_EQ(m.Frames, 1);
    EXPECT_EQ(ActionTotal(m), 0u);
    EXPECT_EQ(t.F.ErrorCode, 0);
    EXPECT_EQ(t.Opened.size(), 1u);
}

TEST(TestMovies, ScriptThatDoesNotCompileIsReportedAndLeftOut) {
    TTestMovieRun t;
    const std::string movie = t.Tmp.Path + "blur.swf", script = t.Tmp.Path + "bad.as";
    WriteScript(script, "var n = ;\n");
    // The return value tells only that the movie was written. The compile failure shows in
    // ErrorCode and ErrorText, so a caller has to look at both.
    EXPECT_TRUE(t.F.MakeTestMovie(movie, script));
    EXPECT_NE(t.F.ErrorCode, 0);
    EXPECT_FALSE(t.F.ErrorText.empty());
    EXPECT_EQ(ActionTotal(ReadMovie(movie)), 0u);
}

TEST(TestMovies, UnwritableMovieFailsAndIsStillHandedOn) {
    TTestMovieRun t;
    const std::string movie = t.Tmp.Path + "no/such/folder/blur.swf";
    EXPECT_FALSE(t.F.MakeTestMovie(movie, ""));
    EXPECT_NE(t.F.ErrorCode, 0);
    // The open handler runs even after a failed write, so its call is no proof that the file
    // exists.
    EXPECT_EQ(t.Opened, std::vector<std::string>{movie});
}

TEST(TestMovies, MaskMovieHoldsTheNamedObjectsTheScriptDrives) {
    TTestMovieRun t;
    // The sample pictures are looked for relative to the current folder.
    const fs::path was = fs::current_path();
    fs::current_path(t.Tmp.Path);
    fs::create_directories("flash/photo");
    WriteTestJpeg("flash/photo/27.jpg", 320, 240,
                  1);  // 23.jpg missing: its sprite stays empty
    WriteScript("mask.as", "GRAY.onRelease = function () { mystat = \"gray\"; };\n");
    const bool ok = t.F.MakeMaskTestMovie("mask.swf", "mask.as");
    const TMovieFacts m = ok ? ReadMovie("mask.swf") : TMovieFacts{};
    // The current folder belongs to the whole process and a failed ASSERT leaves the test at once,
    // so it is put back before the first check. The movie is read earlier because its name is
    // relative.
    fs::current_path(was);
    ASSERT_TRUE(ok) << t.F.ErrorText;
    EXPECT_EQ(m.Width, 640);
    EXPECT_EQ(m.Height, 600);
    EXPECT_EQ(m.Background & 0xFFFFFF, 0x505050u);
    const std::vector<std::string> names = {"GRAY",     "BLEND",  "BTN1",  "BTN2",  "BTN3",    "RECT",
                                            "RRECT",    "CIRCLE", "DIA",   "STAR",  "",        "Img0",
                                            "GrayMask", "PBASE",  "SLITH", "SLITV", "MASKPOS", "MASKSIZE"};
    // The comparison includes the order of placement; the empty eleventh name is an object placed
    // without one.
    EXPECT_EQ(m.Placed, names);
    ASSERT_FALSE(m.Depths.empty());
    EXPECT_EQ(m.Depths.front(), 100);
    for (int n = 0; n < 5; ++n)
        EXPECT_NE(std::find(m.Exports.begin(), m.Exports.end(), "MYMASK" + std::to_string(n)), m.Exports.end()) << n;
    EXPECT_NE(std::find(m.Variables.begin(), m.Variables.end(), "mystat"), m.Variables.end());
    EXPECT_GT(ActionTotal(m), 0u);
}
