/*
 * Checks the text and files that go out with a gallery: the picture information lines, the movie's
 * script and the web page with its player. Text moves in stages, from raw record text to escaped
 * fields of the information file and from there to script literals, and the tests pin the escaping
 * at each stage so that user text cannot break the next one. Whole scripts and pages are compared
 * with golden files, while small tables cover the edge cases. Tests that touch the disk work in a
 * temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GalleryFixtures.h"
#include "Golden.h"
#include "base/core/Resources.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryPage.h"
#include "gallery/MovieScript.h"
#include "gallery/PhotoInfo.h"

namespace {

// The ending also follows the last line, so the golden files end with a terminator; no lines give
// an empty text.
std::string Joined(const std::vector<std::string>& lines, const char* end) {
    std::string t;
    for (const std::string& l : lines) t += l + end;
    return t;
}

}  // namespace

TEST(PhotoInfo, LinkAndCommentFromTheRecordText) {
    struct {
        const char* Text;
        const char* Link;
        const char* Comment;
    } cases[] = {
        {"http://a.b\x17l1\x05l2", "http://a.b", "l1\nl2"},
        {"http\x17x", "", "x"},
        {"ftp://x\x17", "", ""},
        {"file:///p", "file:///p", ""},
        {"  https://q  \x17   ", "https://q", "   "},
        {"a\x17http://in-comment\x17tail", "", "tail"},
    };
    for (auto& c : cases) {
        std::string link, comment;
        SplitLinkAndComment(c.Text, link, comment);
        EXPECT_EQ(link, c.Link) << c.Text;
        EXPECT_EQ(comment, c.Comment) << c.Text;
    }
}

TEST(PhotoInfo, FieldEscapesKeepTypedTextApartFromLineBreaks) {
    const std::string raw = "typed \\n, real\nbreak, cr\r, sep\x17 end";
    const std::string line = MakePhotoInfoLine("a.jpg", "1.jpg", "F2.8\n1/60", "", raw);
    // A typed backslash is doubled while a real line break becomes a backslash and n, so the two
    // stay apart when read back. The separator inside the comment is written as the four
    // characters \x17; left as a raw byte it would split the field.
    EXPECT_EQ(line,
              "a.jpg\x17"
              "1.jpg\x17"
              "F2.8\\n1/60\x17\x17"
              "typed \\\\n, real\\nbreak, cr\\r, sep\\x17 end\x17");
    std::vector<std::string> f;
    ASSERT_TRUE(SplitPhotoInfoLine(line, f));
    EXPECT_EQ(f.size(), 6u);  // the line ends with the separator
    // Field 4 is the comment, after the two file names, the exposure text and the empty link;
    // unescaping must return the raw text exactly.
    EXPECT_EQ(UnescapeInfoField(f[4]), raw);
    // Three separators give four fields, too few for a line, and the split reports failure.
    EXPECT_FALSE(
        SplitPhotoInfoLine("a\x17"
                           "b\x17"
                           "c\x17"
                           "d",
                           f));
}

TEST(MovieScript, LiteralEscaping) {
    // From the information file: its escapes pass, a numeric escape becomes its character (the
    // compiler has no numeric escapes), a quote and the named control characters are escaped.
    EXPECT_EQ(ScriptTextFromInfo("a\"b\\\\c\\nd\\r\\x17"), "a\\\"b\\\\c\\nd\\r\x17");
    // Numeric escapes are decoded first and the result is escaped again: \x22 turns into a quote,
    // which would end the literal if it went in bare, and \x5C into a backslash, which has to be
    // doubled.
    EXPECT_EQ(ScriptTextFromInfo("q\\x22 b\\x5C"), "q\\\" b\\\\");
    // A backslash that starts no known escape counts as a plain character and is doubled.
    EXPECT_EQ(ScriptTextFromInfo("lone \\ q"), "lone \\\\ q");
    EXPECT_EQ(ScriptTextFromInfo(std::string("t\tz\x01")), "t\\tz\x01");
    // ScriptText takes plain text, not information-file text, so the \n in C:\new is a backslash
    // and an n, and must not pass as a line break.
    EXPECT_EQ(ScriptText("C:\\new \"x\"\n"), "C:\\\\new \\\"x\\\"\\n");
}

TEST(MovieScript, ThumbStyleScaleModeAndEmptyArrays) {
    struct {
        int Style, Cols, Rows;
        const char* Line;
    } styles[] = {{5, 3, 4, "var FThumbStyle:Number = 3;"},
                  {5, 4, 3, "var FThumbStyle:Number = 4;"},
                  {2, 4, 3, "var FThumbStyle:Number = 2;"}};
    // Style 5 is settled by the grid: 3 columns by 4 rows gives 3, and 4 by 3 gives 4. Style 2 is
    // written as it is, though its grid is also 4 by 3.
    for (auto& c : styles) {
        TFlashFrame f;
        f.FlashHeader.ThumbStyle = c.Style;
        f.FlashHeader.COLNUM = c.Cols;
        f.FlashHeader.ROWNUM = c.Rows;
        auto s = f.MakeScript();
        EXPECT_NE(std::find(s.begin(), s.end(), c.Line), s.end()) << c.Line;
        EXPECT_EQ(std::find(s.begin(), s.end(), "var FadeSpeed:Number = 10;"), s.end());
    }
    TFlashFrame t;
    t.FlashHeader.NoScaled = true;
    t.IsTemplate = true;
    // A template keeps showAll even with NoScaled set; the same frame as a finished movie gets
    // noScale and an extra align line. The lines are checked by index, so their place at the head
    // of the script matters too.
    EXPECT_EQ(t.MakeScript()[1], "Stage.scaleMode = \"showAll\";");
    t.IsTemplate = false;
    auto s = t.MakeScript();
    EXPECT_EQ(s[1], "Stage.scaleMode = \"noScale\";");
    EXPECT_EQ(s[2], "Stage.align = \"\";");
}

TEST(MovieScript, GoldenScript) {
    TGalleryTemp tmp("script");
    TFlashFrame f;
    f.FlashHeader.SWFTitleOn = false;
    f.FlashHeader.ImgNum = 2;
    f.FlashHeader.SetImageFolder(tmp.Path);
    std::filesystem::create_directories(tmp.Path + "original");
    std::ofstream(tmp.Path + "original/2.png");  // only picture 2 has an original (a PNG)
    f.NumMenuFlags = 0;
    f.LayoutMovie();
    f.OrgNameLS = {"IMG_0001.JPG", "say \"cheese\".png"};
    f.ImgNameLS = {"1.jpg", "2.jpg"};
    // These lists run parallel, index 0 being picture 1, and hold text already escaped as in the
    // information file. The first comment thus has a typed backslash and n, the second a real line
    // break.
    f.PhotoExifLS = {"F2.8  1/60sec\\n2026/12/15", ""};
    f.LinkLS = {"", "file:///C:\\\\new"};
    f.CmtLS = {"typed \\\\n, a quote \" and a CR\\r", "line1\\nline2"};
    f.MusicLS = {"/music/song one.mp3"};
    f.ActionScript = {"// framework", "stop();"};
    ExpectGolden("script-two-pictures.as", Joined(f.MakeScript(), "\n"));
}

TEST(GalleryPage, GoldenPageAndPlaceholders) {
    const std::vector<std::string> tmpl = LoadResourceLines("SWFURL_E");
    // The plug-in page's 32 lines, the two that load the emulator beside the page and the four of
    // the texts shown in the movie's place (loading, the note for a page opened from disk, a failure).
    ASSERT_EQ(tmpl.size(), 38u);
    ExpectGolden("MyTrip.html", Joined(FillPageTemplate(tmpl, "MyTrip", 812, 660), "\r\n"));
    auto lower = FillPageTemplate({"<td width=\"800f\" height=\"600a\">"}, "x", 812, 660);
    // In a table cell the width comes out 10 above the movie's (812 gives 822), while the height
    // stays 660. The letter after the placeholder number goes with it, in lower case as well as
    // upper.
    EXPECT_EQ(lower[0], "<td width=\"822\" height=\"660\">");
}

TEST(GalleryPage, NamesAreInsertedOnceAndEscaped) {
    // The name itself contains 800a, which looks like a width placeholder; a second replacing pass
    // over the inserted name would spoil it. The title gets HTML escaping (& becomes &amp;), the
    // addresses percent escaping (& becomes %26, # becomes %23).
    auto lines = FillPageTemplate({"<TITLE>tovarel123.swf</TITLE>", "<EMBED src=\"tovarel123.swf\" width=\"800A\">",
                                   "<PARAM name=\"movie\" value=\"tovarel123.swf\">"},
                                  "a800a&#b", 700, 500);
    EXPECT_EQ(lines[0], "<TITLE>a800a&amp;#b.swf</TITLE>");
    EXPECT_EQ(lines[1], "<EMBED src=\"a800a%26%23b.swf\" width=\"700\">");
    EXPECT_EQ(lines[2], "<PARAM name=\"movie\" value=\"a800a%26%23b.swf\">");
    auto trip = FillPageTemplate({"<TITLE>tovarel123.swf</TITLE>"}, "trip600F", 1, 2);
    EXPECT_EQ(trip[0], "<TITLE>trip600F.swf</TITLE>");
}

TEST(GalleryPage, TrustFileKeepsOneEntryPerMovieAndDropsMissingOnes) {
    TGalleryTemp tmp("trust");
    const std::string a = tmp.Path + "a.swf", b = tmp.Path + "b.swf", trust = tmp.Path + "sec/Tovarel.cfg";
    std::ofstream(a) << "x";
    std::ofstream(b) << "x";
    TFlashFrame f;
    // Comes before the write below, since the test does not create sec/ itself and a stream cannot
    // open a file in a folder that is not there.
    f.SetSecurityFile(trust);
    std::ofstream(trust) << a << "\r\n" << b << "\r\n" << tmp.Path << "gone.swf\r\n";
    f.AddToTrustFile(b);
    // The added movie moves to the front, its older entry goes, a.swf stays because it exists, and
    // gone.swf is dropped. Adding the same movie again must change nothing.
    EXPECT_EQ(ReadFileText(trust), b + "\r\n" + a + "\r\n");
    f.AddToTrustFile(b);
    EXPECT_EQ(ReadFileText(trust), b + "\r\n" + a + "\r\n");
}

TEST(GalleryPage, ThePlayerBesideThePageIsCopiedWhereMissingOrOfAnotherVersion) {
    namespace fs = std::filesystem;
    TGalleryTemp tmp("player");
    const std::string source = tmp.Path + "emulator/", target = tmp.Path + "out/player/";
    fs::create_directories(source);
    std::ofstream(source + "ruffle.js") << "new player";
    std::ofstream(source + "core.wasm") << "wasm";
    std::ofstream(source + ".copied") << "";
    ASSERT_TRUE(CopyPlayerFiles(source, target));
    EXPECT_EQ(ReadFileText(target + "ruffle.js"), "new player");
    // The wasm goes over as a script, which a page opened from disk can load.
    EXPECT_EQ(ReadFileText(target + "core.wasm.js"), "TovarelPage.wasm(\"core.wasm\",\"d2FzbQ==\");\n");
    EXPECT_FALSE(fs::exists(target + "core.wasm"));
    EXPECT_FALSE(fs::exists(target + ".copied"));

    // A file of the same content is left alone; one of another version (same size too) is replaced.
    const auto kept = fs::last_write_time(target + "core.wasm.js");
    // Both texts are 10 bytes long, so comparing sizes alone would keep the old one.
    std::ofstream(target + "ruffle.js") << "old player";
    std::ofstream(target + "mine.txt") << "the user's";
    ASSERT_TRUE(CopyPlayerFiles(source, target));
    EXPECT_EQ(ReadFileText(target + "ruffle.js"), "new player");
    // An unchanged write time shows that the script was not written again.
    EXPECT_EQ(fs::last_write_time(target + "core.wasm.js"), kept);
    EXPECT_EQ(ReadFileText(target + "mine.txt"), "the user's");
    // Four bytes as before, so the change is found only through the content, although the target
    // holds it in encoded form.
    std::ofstream(source + "core.wasm") << "WASM";
    ASSERT_TRUE(CopyPlayerFiles(source, target));
    EXPECT_EQ(ReadFileText(target + "core.wasm.js"), "TovarelPage.wasm(\"core.wasm\",\"V0FTTQ==\");\n");
    EXPECT_FALSE(CopyPlayerFiles(tmp.Path + "none/", target));

    // A file that cannot be written (here a folder stands in its place) fails the copy by name.
    fs::remove(target + "ruffle.js");
    // A folder with something in it cannot be opened for writing as a file, which forces the
    // failure; the name reported is the target's, not the source's.
    fs::create_directories(target + "ruffle.js/inside");
    std::ofstream(source + "ruffle.js") << "newer player";
    std::string failed;
    EXPECT_FALSE(CopyPlayerFiles(source, target, &failed));
    EXPECT_EQ(failed, target + "ruffle.js");
}

TEST(GalleryPage, Base64AndScriptStrings) {
    // The last row needs its explicit length because of the zero byte. Its bits ff fe 00 split
    // into 63, 63, 56 and 0, which gives //4A, and would go wrong if bytes were treated as signed.
    const std::pair<std::string, std::string> base64[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [bytes, text] : base64) EXPECT_EQ(Base64(bytes), text) << text;
    // Angle brackets are written as \x3c and \x3e so that </script> in a name cannot close the
    // script element around the literal. U+2028 is escaped because JavaScript has counted it as a
    // line end; other UTF-8 text passes unchanged.
    const std::pair<std::string, std::string> literals[] = {
        {"Gallery.swf", "\"Gallery.swf\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"a\nb\r</script>", "\"a\\x0ab\\x0d\\x3c/script\\x3e\""},
        {"京都 の 写真", "\"京都 の 写真\""},
        {"x\xe2\x80\xa8y", "\"x\\u2028y\""},
    };
    for (const auto& [text, literal] : literals) EXPECT_EQ(JsStringLiteral(text), literal) << text;
    EXPECT_EQ(PageMovieScript("a.swf", "FWS"), "TovarelPage.movie(\"a.swf\",\"RldT\");\n");
    // A movie without bytes is passed as null, not as an empty string.
    EXPECT_EQ(PageMovieScript("a.swf", ""), "TovarelPage.movie(\"a.swf\",null);\n");
}

// Every byte value at every place of a group of three, and each length's ending, against the
// encoding done six bits at a time.
TEST(GalleryPage, Base64OfEveryByteAndLengthMatchesTheSixBitEncoding) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Writes the bytes out as a string of binary digits, fills it with zeros to a multiple of six
    // and turns each six into a digit. One byte makes 8 bits, filled to 12, so two digits and two
    // equals signs.
    auto plain = [&](const std::string& bytes) {
        std::string bits, out;
        for (unsigned char c : bytes)
            for (int b = 7; b >= 0; --b) bits += char('0' + ((c >> b) & 1));
        while (bits.size() % 6) bits += '0';
        for (size_t i = 0; i < bits.size(); i += 6) out += digits[std::stoi(bits.substr(i, 6), nullptr, 2)];
        while (out.size() % 4) out += '=';
        return out;
    };
    std::string bytes;
    for (int place = 0; place < 3; ++place)
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 3; ++k) bytes += char(k == place ? v : (v * 37 + k) & 255);
    // The lengths leave remainders 1, 2 and 0 when divided by three, both short and long. Parts
    // are cut from the end, so the 1000-byte one starts inside a group and shifts the values to
    // other places.
    for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(1000), size_t(1001), bytes.size()}) {
        const std::string part = bytes.substr(bytes.size() - n);
        EXPECT_EQ(Base64(part), plain(part)) << n;
    }
    EXPECT_EQ(PageWasmScript("w.wasm", bytes), "TovarelPage.wasm(\"w.wasm\",\"" + plain(bytes) + "\");\n");
}

TEST(GalleryPage, AMovieLoadsFilesWhenItsPicturesOrItsMusicAreCopied) {
    const struct {
        bool pictures, musicOn, music;
        size_t pieces;
        bool loads;
    } rows[] = {
        {true, false, false, 0, false}, {false, false, false, 0, true}, {true, true, false, 2, true},
        {true, true, true, 2, false},   {true, true, false, 0, false},  {true, false, false, 2, false},
    };
    // Pictures kept outside the movie are enough to need loading. Music needs it only when it is
    // on, not saved in the movie and has at least one piece: two pieces with music off, or music
    // on with none, load nothing.
    for (const auto& r : rows) {
        TFlashHeader h;
        h.ImageSavedInSWF = r.pictures;
        h.MusicOn = r.musicOn;
        h.SoundSavedInSWF = r.music;
        EXPECT_EQ(MovieLoadsFiles(h, r.pieces), r.loads) << r.pictures << r.musicOn << r.music << r.pieces;
    }
}
