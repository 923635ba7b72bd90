// The texts the movie fills at run time: the memo font carries exactly the characters they can show,
// the fields draw with it, and the caption box holds six whole lines inside the photo.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <set>

#include "GalleryFixtures.h"
#include "base/core/Resources.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "gallery/MovieScript.h"
#include "swf/FontTextRecords.h"
#include "swf/SWFReader.h"
#include "swf/SystemFonts.h"

namespace fs = std::filesystem;

namespace {

struct TTextMovie {
    std::vector<const TSWFDefineFont2*> Fonts;
    std::vector<const TSWFDefineEditText*> Fields;
    TSWFReader Reader;
    explicit TTextMovie(const std::string& path) {
        Reader.LoadFromFile(path);
        for (auto& o : Reader.Tags) {
            if (auto* f = dynamic_cast<const TSWFDefineFont2*>(o.get())) Fonts.push_back(f);
            if (auto* t = dynamic_cast<const TSWFDefineEditText*>(o.get())) Fields.push_back(t);
        }
    }
    const TSWFDefineFont2* Font(uint16_t id) const {
        for (auto* f : Fonts)
            if (f->FontId == id) return f;
        return nullptr;
    }
};

struct TCaptionGallery {
    TGalleryTemp Tmp;
    std::string Pics, Out;
    std::unique_ptr<TPIOTBL> List;
    TFlashFrame F;
    // Names and comments ("link" 0x17 "comment", 0x05 a line break) of the pictures.
    TCaptionGallery(const std::string& name, const std::vector<std::pair<std::string, std::string>>& pictures,
                    int photoWd = 640, int photoHt = 480)
        : Tmp(name) {
        Pics = Tmp.Path + "pics/";
        Out = Tmp.Path + "out/";
        fs::create_directories(Pics);
        std::vector<std::string> names;
        for (size_t i = 0; i < pictures.size(); ++i) {
            names.push_back(pictures[i].first);
            WriteTestJpeg(Pics + names.back(), 160, 120, int(i));
        }
        List = MakePictureList(Pics, names);
        for (size_t i = 0; i < pictures.size(); ++i) List->Picts[i]->Comment = pictures[i].second;
        F.FlashHeader.SetImageFolder(Out);
        F.FlashHeader.SetCacheFolder(Tmp.Path + "cache/");
        F.FlashHeader.PhotoWd = photoWd;
        F.FlashHeader.PhotoHt = photoHt;
        F.FlashHeader.SWFTitleOn = false;
        F.SWFFileName = Out + "Flash.swf";
        F.ActionScript = {"stop();"};
        F.SetPictureList(List.get());
    }
    bool Build() { return F.ResizePictures(false, 0) && F.MakeFlash(); }
};

std::set<char32_t> CharsOf(const std::string& text) {
    std::set<char32_t> s;
    for (char32_t c : Utf8ToCodePoints(text))
        if (c >= 0x20) s.insert(c);
    return s;
}

// A placement of the movie's main timeline by name.
const TSWFPlaceObject2* Placed(const TSWFReader& r, const std::string& name) {
    for (auto& o : r.Tags)
        if (auto* p = dynamic_cast<const TSWFPlaceObject2*>(o.get()); p && p->Name == name) return p;
    return nullptr;
}

}  // namespace

TEST(MovieTexts, InfoFieldsDecodeAsTheScriptLiteralReads) {
    const struct {
        const char* Field;
        const char* Shown;
    } cases[] = {{"l1\\nl2", "l1\nl2"},        {"a\\\\b", "a\\b"},     {"c\\rd", "c\rd"},
                 {"\\x41\\x0a", "A\n"},        {"lone\\q", "lone\\q"}, {"end\\", "end\\"},
                 {"京都\\n写真", "京都\n写真"}};
    for (const auto& c : cases) EXPECT_EQ(DisplayTextFromInfo(c.Field), c.Shown) << c.Field;
}

TEST(MovieTexts, MemoFontCarriesExactlyTheCharactersTheFieldsShow) {
    const std::string comment = "清水寺の紅葉\x05とても綺麗";
    TCaptionGallery g("memofont", {{"京都 の 写真 1.jpg", std::string("\x17") + comment}, {"Ωmega.jpg", ""}});
    ASSERT_TRUE(g.Build()) << g.F.ErrorCode << " " << g.F.ErrorText;
    TTextMovie m(g.F.SWFFileName);
    ASSERT_EQ(m.Fields.size(), 2u);  // the caption line and the hint line

    std::set<char32_t> want = CharsOf("0123456789()/ 京都 の 写真 1.jpgΩmega.jpg清水寺の紅葉とても綺麗");
    for (const std::string& hint : MovieHintTexts()) want.merge(CharsOf(hint));
    // The second picture shows its EXIF text: every character of it too.
    g.F.LoadPhotoInfo();
    for (const std::string& e : g.F.PhotoExifLS) want.merge(CharsOf(DisplayTextFromInfo(e)));

    for (const TSWFDefineEditText* t : m.Fields) {
        EXPECT_TRUE(t->UseOutlines);
        ASSERT_TRUE(t->HasFont);
        const TSWFDefineFont2* font = m.Font(t->FontId);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FontName, "ＭＳ ゴシック");
        EXPECT_TRUE(font->FontFlagsWideCodes);
        EXPECT_TRUE(font->FontFlagsHasLayout);
        const std::set<char32_t> codes(font->CodeTable.begin(), font->CodeTable.end());
        EXPECT_EQ(codes, want);
        EXPECT_EQ(font->CodeTable.size(), codes.size());
        EXPECT_EQ(font->GlyphShapeTable.size(), font->CodeTable.size());
        EXPECT_EQ(font->FontAdvanceTable.size(), font->CodeTable.size());
        // Every character has an outline (no empty glyph but the blank).
        for (size_t i = 0; i < font->CodeTable.size(); ++i) {
            if (font->CodeTable[i] != U' ') {
                EXPECT_GT(font->GlyphShapeTable[i].size(), 0u) << "U+" << std::hex << font->CodeTable[i];
            }
        }
    }
}

TEST(MovieTexts, EveryFrameworkHintIsInTheHintTable) {
    std::string script;
    for (const std::string& line : LoadResourceLines("FRAMEWORK_AS")) script += line + "\n";
    const std::set<std::string> table(MovieHintTexts().begin(), MovieHintTexts().end());
    int found = 0;
    for (const char* name : {"HintEN", "HintJP"}) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(script, m, std::regex(std::string("var ") + name + ":Array = \\[([^\\]]*)\\]")))
            << name;
        const std::string list = m[1];
        const std::regex item("\"([^\"]*)\"");
        for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator();
             ++it, ++found)
            EXPECT_TRUE(table.count((*it)[1])) << (*it)[1];
    }
    EXPECT_EQ(found, 30);
}

TEST(MovieTexts, CaptionBoxHoldsSixWholeLinesInsideThePhoto) {
    const struct {
        int PhotoWd, PhotoHt;
        int Lines;
    } cases[] = {{640, 480, 6}, {320, 240, 6}, {200, 150, 4}, {120, 60, 1}, {64, 64, 1}, {64, 40, 1}};
    for (const auto& c : cases) {
        TCaptionGallery g("memobox", {{"a.jpg", ""}}, c.PhotoWd, c.PhotoHt);
        ASSERT_TRUE(g.Build()) << g.F.ErrorText;
        TTextMovie m(g.F.SWFFileName);
        const TSWFPlaceObject2* box = Placed(m.Reader, "MemoImg");
        ASSERT_NE(box, nullptr);
        const TSWFDefineEditText* line = m.Fields.front();
        const TSWFDefineFont2* font = m.Font(line->FontId);
        ASSERT_NE(font, nullptr);
        // One line of the field as the player lays it out, in twips.
        const double lineTw = double(font->FontAscent + font->FontDescent) / 1024 * line->FontHeight;
        // The top gutter, then the lines: the last line's descent is the field's bottom.
        const double textTw = line->Bounds.YMax() - line->Bounds.YMin() - 20 * TextFieldGutter;
        // The lines fill the field: none cut, no part of one more line shown.
        EXPECT_NEAR(textTw, c.Lines * lineTw, c.Lines) << c.PhotoWd << "x" << c.PhotoHt;
        EXPECT_FALSE(line->WordWrap);  // the framework breaks the lines
        EXPECT_TRUE(line->Multiline);

        // The box: inside the photo, whose frame starts 7 pixels into the photo area.
        const int left = g.F.FrImg.Left + 7, top = g.F.FrImg.Top + 7;
        ASSERT_NE(box->PeekMatrix(), nullptr);
        const int x = box->PeekMatrix()->TranslateX / 20, y = box->PeekMatrix()->TranslateY / 20;
        const int w = (line->Bounds.XMax() - line->Bounds.XMin()) / 20 + 6 - 2 * TextFieldGutter;
        const int h = int(std::ceil(textTw / 20)) + 8;
        EXPECT_GE(x, left);
        EXPECT_GE(y, top);
        EXPECT_LE(x + w, left + c.PhotoWd) << c.PhotoWd << "x" << c.PhotoHt;
        EXPECT_LE(y + h, top + c.PhotoHt + 1) << c.PhotoWd << "x" << c.PhotoHt;
        // At most two fifths of the photo, or a single line.
        EXPECT_TRUE(c.Lines == 1 || h <= c.PhotoHt * 2 / 5) << c.PhotoWd << "x" << c.PhotoHt << ": " << h;
    }
}
