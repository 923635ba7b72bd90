/*
 * Reads a finished movie back and checks its controls tag by tag: position, depth, tints, click
 * sounds, glyphs, fonts and text fields. Most tests share one movie, built on first use by Shared
 * and only read afterwards; the credit colour test needs other settings and builds its own.
 * Controls are found by paths of instance names such as mnTop/UP, which lead through nested
 * sprites to a character id, and that id then gives the definition. CheckButton verifies the
 * records of a button and returns its face, from which the tests go on to the glyphs and texts
 * inside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "ControlsMovie.h"
#include "GalleryFixtures.h"
#include "base/core/Numbers.h"
#include "base/core/Resources.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "swf/ActionRecords.h"
#include "swf/ButtonTags.h"
#include "swf/ControlTags.h"
#include "swf/DisplayListTags.h"
#include "swf/FlashText.h"
#include "swf/FontTextRecords.h"
#include "swf/SWFReader.h"
#include "swf/SpriteTags.h"

namespace fs = std::filesystem;

namespace {

using namespace controls_movie;

// One movie for the tests that only read it.
TControlsMovie& Shared() {
    // Initialised once, at the first call, so the cost of building is paid by the first test that
    // asks. If the build fails, Movie is empty and each test stops at its own ASSERT_TRUE.
    static TControlsMovie* m = [] {
        auto* g = new TControlsMovie("controls");
        g->Build();
        // The movie outlives the tests; its folder goes when the program ends.
        static const std::string folder = g->Tmp.Path;
        // atexit takes a plain function, so the lambda cannot capture and reads the static folder
        // instead. That string is constructed before the handler is registered and is therefore
        // destroyed after it has run. The error_code form keeps a failed removal from throwing
        // while the program ends.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder, ec);
        });
        return g;
    }();
    return *m;
}

using TTints = std::array<std::array<int, 3>, 3>;
// Amounts added to red, green and blue, one row each for the up, over and down states. With the
// multipliers left alone, white text (255, 255, 255) becomes (155, 255, 155) under the pointer and
// (255, 155, 155) when pressed; a pressed sprite button gets darker, least so in blue.
const TTints SpriteTints{{{0, 0, 0}, {0, 0, 30}, {-90, -90, -20}}};
const TTints TextTints{{{0, 0, 0}, {-100, 0, -100}, {0, -100, -100}}};

// The face a button shows in its up, over and down states; checks the records on the way.
uint16_t CheckButton(const TMovieIndex& m, uint16_t id, const TTints& tints, const std::string& what) {
    SCOPED_TRACE(what);
    auto* b = m.As<TSWFDefineButton2>(id);
    if (!b) {
        // ASSERT_ macros can be used only in functions returning void, so the failure is added by
        // hand. The returned 0 then stands for no face.
        ADD_FAILURE() << "not a DefineButton2";
        return 0;
    }
    EXPECT_FALSE(b->TrackAsMenu);
    const uint8_t states[3] = {TSWFButtonRecord::StateUp, TSWFButtonRecord::StateOver, TSWFButtonRecord::StateDown};
    uint16_t face = 0, hit = 0;
    int seen = 0;
    for (auto& r : b->Records) {
        // The states are compared as a whole, not tested as bits. A record serving two states at
        // once would match none of these comparisons and leave the count below at less than 3.
        if (r->States == TSWFButtonRecord::StateHitTest) {
            hit = r->CharacterId;
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            if (r->States != states[i]) continue;
            ++seen;
            EXPECT_EQ(r->Depth, 1);
            // The first visible record sets the face, and the others must show the same character.
            // The states may thus differ only in their tint.
            if (!face) face = r->CharacterId;
            EXPECT_EQ(r->CharacterId, face);
            TSWFColorTransform& c = r->ColorTransform();
            EXPECT_EQ((std::array<int, 3>{c.RedAdd(), c.GreenAdd(), c.BlueAdd()}), tints[i]) << "state " << i;
            EXPECT_EQ(c.AlphaAdd(), 0);
        }
    }
    EXPECT_EQ(seen, 3);
    // The area that reacts to the pointer must be a shape of its own, so gaps in the face do not
    // make holes in the button.
    EXPECT_NE(hit, 0);
    EXPECT_NE(hit, face);
    EXPECT_NE(m.As<TSWFDefineShape>(hit), nullptr) << "hit is a shape";
    return face;
}

// Widens each byte to one UTF-16 unit, which is right for ASCII and Latin-1 but not for UTF-8. The
// step through unsigned char stops sign extension: byte 0xE9 gives U+00E9 and not U+FFE9.
std::u16string U(const char* s) {
    std::u16string out;
    while (*s) out += static_cast<char16_t>(static_cast<unsigned char>(*s++));
    return out;
}

}  // namespace

TEST(GalleryControlsMovie, ControllerBarButtonsInOrderWithTintsAndClick) {
    TControlsMovie& g = Shared();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    const uint16_t tick = m.Export("SWFTICK_1");
    ASSERT_NE(tick, 0);
    auto bar = m.Find("VCTRL");
    ASSERT_TRUE(bar);
    // Positions inside the bar, in pixels. VSOUNDON and VSOUNDOFF share x 2, and VPLAY and VPAUSE
    // share x 107; the partners of a pair differ only in depth.
    struct {
        const char* Name;
        int X;
        uint16_t Depth;
    } buttons[] = {{"VSOUNDON", 2, 2}, {"VSOUNDOFF", 2, 3}, {"VPREV", 67, 5},  {"VNEXT", 87, 6},
                   {"VPLAY", 107, 7},  {"VPAUSE", 107, 8},  {"VINFO", 137, 9}, {"VOPEN", 157, 10},
                   {"VLINK", 177, 11}, {"VPOPLS", 197, 12}};
    for (auto& c : buttons) {
        auto p = m.Find(c.Name, bar->Id);
        ASSERT_TRUE(p) << c.Name;
        EXPECT_EQ(p->X, c.X) << c.Name;
        EXPECT_EQ(p->Y, 2) << c.Name;
        EXPECT_EQ(p->Depth, c.Depth) << c.Name;
        ASSERT_NE(p->Tag->PeekMatrix(), nullptr);
        EXPECT_NEAR(p->Tag->PeekMatrix()->GetScaleX(), 1.2, 1e-4) << c.Name;
        CheckButton(m, p->Id, SpriteTints, c.Name);
        TSWFDefineButtonSound* s = m.ButtonSound(p->Id);
        ASSERT_NE(s, nullptr) << c.Name;
        // The click belongs to the move of the pointer onto the button, slot 1 of the four. The
        // other slots must be empty, so leaving, pressing and releasing stay silent.
        EXPECT_EQ(s->IdleToOverUpSound().SoundId, tick) << c.Name;
        for (int slot : {0, 2, 3}) EXPECT_FALSE(s->InUse(slot)) << c.Name;
    }
    auto vol = m.Find("SOUNDVOL", bar->Id);
    ASSERT_TRUE(vol);
    EXPECT_EQ((std::pair{vol->X, vol->Y}), (std::pair{27, 9}));
    EXPECT_NE(m.As<TSWFDefineSprite>(vol->Id), nullptr);
    for (const char* part : {"base", "bar", "knob"}) EXPECT_TRUE(m.Find(part, vol->Id)) << part;
    EXPECT_FALSE(m.Find("VRETURN", bar->Id));  // only with the background style
    auto pop = m.Find("POPID", bar->Id);
    ASSERT_TRUE(pop);
    // Far above the buttons' depths of 2 to 12, so the popup covers them.
    EXPECT_EQ(pop->Depth, 100);
}

TEST(GalleryControlsMovie, EveryButtonOfTheMovieHasItsTintsAndTheClick) {
    TControlsMovie& g = Shared();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    const uint16_t tick = m.Export("SWFTICK_1");
    // A slash steps into a nested sprite: VCTRL/POPID/PREV is the PREV button in the popup of the
    // bar.
    struct {
        const char* Path;
        const TTints& Tints;
    } cases[] = {
        {"BIGPREV", SpriteTints},        {"BIGNEXT", SpriteTints},      {"mnTop/UP", TextTints},
        {"mnTop/PREV", TextTints},       {"mnTop/NEXT", TextTints},     {"mnTop/DOWN", TextTints},
        {"mnTop/THUMBSEQ", SpriteTints}, {"mnBase/PREV", TextTints},    {"mnBase/NEXT", TextTints},
        {"VCTRL/POPID/PREV", TextTints}, {"MemoImg/EXIT", SpriteTints}, {"CREDIT", TextTints},
    };
    for (auto& c : cases) {
        auto p = m.Find(c.Path);
        ASSERT_TRUE(p) << c.Path;
        CheckButton(m, p->Id, c.Tints, c.Path);
        ASSERT_NE(m.ButtonSound(p->Id), nullptr) << c.Path;
        EXPECT_EQ(m.ButtonSound(p->Id)->IdleToOverUpSound().SoundId, tick) << c.Path;
    }
    // Every button of the movie carries the click, and nothing else is a button.
    EXPECT_EQ(m.CountTags(17), m.CountTags(34));
    // By tag code, 17 is DefineButtonSound, 34 is DefineButton2 and 7 is the older DefineButton.
    // Equal counts of the first two match one sound tag to each button.
    EXPECT_EQ(m.CountTags(7), 0u);
}

TEST(GalleryControlsMovie, ArrowAndChevronHitAreas) {
    TControlsMovie& g = Shared();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    for (const char* path : {"mnTop/UP", "mnTop/PREV", "mnBase/NEXT"}) {
        auto p = m.Find(path);
        ASSERT_TRUE(p) << path;
        auto* b = m.As<TSWFDefineButton2>(p->Id);
        ASSERT_NE(b, nullptr);
        for (auto& r : b->Records) {
            if (r->States != TSWFButtonRecord::StateHitTest) continue;
            auto* hit = m.As<TSWFDefineShape>(r->CharacterId);
            ASSERT_NE(hit, nullptr);
            // Shape bounds are in twips, 20 to a pixel. The expected area is 6 pixels wide and 8
            // high, centred on the button's origin.
            EXPECT_EQ((std::array<int, 4>{hit->ShapeBounds.XMin() / 20, hit->ShapeBounds.YMin() / 20,
                                          hit->ShapeBounds.XMax() / 20, hit->ShapeBounds.YMax() / 20}),
                      (std::array<int, 4>{-3, -4, 3, 4}))
                << path;
        }
    }
}

TEST(GalleryControlsMovie, ControlGlyphsAndTheInfoText) {
    TControlsMovie& g = Shared();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    const auto fonts = m.Fonts();
    // The order matters to the tests that index this list: place 0 is the font of the loading
    // texts, 1 that of the numbers and the info letter, 3 that of the memo, the hints and the
    // credit.
    ASSERT_EQ(fonts.size(), 4u);  // TextFont, MovieFont, TitleFont, MemoFont
    // Glyph shapes sit centred in their box: ((W - box width) / 2 + 1, (H - box height) / 2); the
    // list, return, close and grid glyphs are drawn in place.
    struct {
        const char* Path;
        std::vector<std::pair<uint16_t, std::pair<int, int>>> Parts;  // depth, position
    } cases[] = {
        {"VCTRL/VPREV", {{2, {4, 4}}, {3, {4, 4}}}},
        {"VCTRL/VPLAY", {{2, {8, 4}}}},
        {"VCTRL/VPAUSE", {{2, {8, 4}}, {3, {8, 4}}}},
        {"VCTRL/VOPEN", {{2, {2, 3}}, {3, {2, 3}}}},
        {"VCTRL/VLINK", {{2, {2, 1}}}},
        {"VCTRL/VSOUNDON", {{2, {3, 2}}}},
        {"VCTRL/VPOPLS", {{2, {0, 0}}, {3, {0, 0}}, {4, {0, 0}}, {5, {0, 0}}}},
        {"mnTop/THUMBSEQ", {{2, {0, 0}}, {10, {0, 0}}}},
        {"MemoImg/EXIT", {{2, {2, 2}}}},
    };
    for (auto& c : cases) {
        auto p = m.Find(c.Path);
        ASSERT_TRUE(p) << c.Path;
        // The button's face is itself a container: its base shape lies at depth 1 and the glyph's
        // parts above it, at the depths listed in the table.
        const uint16_t face = CheckButton(m, p->Id, SpriteTints, c.Path);
        auto base = m.AtDepth(face, 1);
        ASSERT_TRUE(base) << c.Path;
        EXPECT_NE(m.As<TSWFDefineShape>(base->Id), nullptr) << c.Path;
        for (auto& [depth, at] : c.Parts) {
            auto part = m.AtDepth(face, depth);
            ASSERT_TRUE(part) << c.Path << " depth " << depth;
            EXPECT_EQ((std::pair{part->X, part->Y}), at) << c.Path << " depth " << depth;
        }
    }
    // The link and speaker glyphs are bitmap-filled rectangles of their pictures' sizes.
    for (auto [path, size] : {std::pair{"VCTRL/VLINK", 12}, {"VCTRL/VSOUNDOFF", 10}}) {
        // The positions in the table follow from these sizes by integer division. In a face 15
        // pixels wide, the 12-pixel link glyph sits at (15 - 12) / 2 + 1 = 2.
        auto p = m.Find(path);
        ASSERT_TRUE(p);
        auto pic = m.AtDepth(CheckButton(m, p->Id, SpriteTints, path), 2);
        ASSERT_TRUE(pic) << path;
        auto* shape = m.As<TSWFDefineShape>(pic->Id);
        ASSERT_NE(shape, nullptr) << path;
        EXPECT_EQ(shape->ShapeBounds.XMax() / 20 - shape->ShapeBounds.XMin() / 20, size) << path;
    }
    // "i" in the movie font at 12 pixels, white, at ((15 - 4) / 2 + 1, 0).
    auto info = m.Find("VCTRL/VINFO");
    ASSERT_TRUE(info);
    auto text = m.AtDepth(CheckButton(m, info->Id, SpriteTints, "VINFO"), 4);
    ASSERT_TRUE(text);
    EXPECT_EQ((std::pair{text->X, text->Y}), (std::pair{6, 0}));
    uint16_t font = 0;
    EXPECT_EQ(m.Text(text->Id, &font), u"i");
    // Comparing ids makes sure the letter uses the movie's second font and not merely one of the
    // same look.
    EXPECT_EQ(font, fonts[1]->FontId);
    auto* t = m.As<TSWFDefineText>(text->Id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TextRecords.front().TextHeight(), 12 * 20);
    EXPECT_EQ(t->TextRecords.front().TextColor().RGBA(), 0xFFFFFFFFu);
}

TEST(GalleryControlsMovie, NumberItemsShowTheirNumbersAndStop) {
    TControlsMovie& g = Shared();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    const auto fonts = m.Fonts();
    for (const char* menu : {"mnBase/mnBand", "VCTRL/POPID/mnBand"}) {
        std::map<int, int> lineLeft, lineWidth;
        // The first and last items with one digit and with two, so both widths of number are
        // covered at their limits.
        for (int k : {1, 9, 10, 13}) {
            const std::string path = std::string(menu) + "/mnItem" + std::to_string(k);
            auto item = m.Find(path);
            ASSERT_TRUE(item) << path;
            // Items stand 21 pixels apart from 0, which puts item 13 at 252; the depths run on
            // from 11 for item 1.
            EXPECT_EQ(item->X, (k - 1) * 21) << path;
            EXPECT_EQ(item->Depth, k + 10) << path;
            auto* sprite = m.As<TSWFDefineSprite>(item->Id);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->FrameCount, 2);
            auto number = m.AtDepth(item->Id, 2);
            ASSERT_TRUE(number) << path;
            // Frame numbers in the index count from 0, so 0 is the state shown first and 1 is the
            // second frame.
            EXPECT_EQ(number->Frame, 0);
            uint16_t font = 0;
            const std::string digits = std::to_string(k);
            EXPECT_EQ(m.Text(number->Id, &font), U(digits.c_str())) << path;
            EXPECT_EQ(font, fonts[1]->FontId) << path;
            auto* t = m.As<TSWFDefineText>(number->Id);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->TextRecords.front().TextHeight(), 11 * 20);
            auto line = m.AtDepth(item->Id, 3);
            ASSERT_TRUE(line) << path;
            EXPECT_EQ(line->Frame, 1) << "the underline comes with frame 2";
            auto* underline = m.As<TSWFDefineShape>(line->Id);
            ASSERT_NE(underline, nullptr);
            lineLeft[k] = underline->ShapeBounds.XMin();
            lineWidth[k] = underline->ShapeBounds.XMax() - underline->ShapeBounds.XMin();
            size_t stops = 0;
            // Tag 12 is DoAction. The two expected here go with the sprite's two frames.
            for (auto& o : sprite->ControlTags) stops += static_cast<TSWFObject*>(o.get())->TagID == 12;
            EXPECT_EQ(stops, 2u) << path;
        }
        // The menu ends with the last number; no spare item may follow.
        EXPECT_FALSE(m.Find(std::string(menu) + "/mnItem14"));
        // Two-digit numbers have their underline 2 pixels further right, of the same length.
        EXPECT_EQ(lineLeft[1], lineLeft[9]);
        // The bounds are in twips, so 2 * 20 is the shift of 2 pixels.
        EXPECT_EQ(lineLeft[10] - lineLeft[1], 2 * 20);
        EXPECT_EQ(lineWidth[13], lineWidth[1]);
    }
}

TEST(GalleryControlsMovie, LoadingTextsAnimateInFourSteps) {
    TControlsMovie& g = Shared();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    const uint16_t textFont = m.Fonts()[0]->FontId;
    const uint16_t cell = m.Export("thumb");
    ASSERT_NE(cell, 0);
    // The cell is a sprite exported under the name thumb and is looked up by its export id, so its
    // children are searched directly instead of through a path from the stage.
    auto inCell = [&](const char* name) {
        for (const TPlaced& p : m.Placed(cell))
            if (p.Name == name) return std::optional(p);
        return std::optional<TPlaced>();
    };
    const int tw = g.F.FlashHeader.ThumbWd, th = g.F.FlashHeader.ThumbHt;
    auto loader = inCell("loader");
    ASSERT_TRUE(loader);
    // The cell's origin is its centre, so half the thumbnail size is taken off. For a 120 x 85
    // thumbnail the loader would stand at (20 - 60, 50 - 42) = (-40, 8).
    EXPECT_EQ((std::pair{loader->X, loader->Y}), (std::pair{20 - tw / 2, 50 - th / 2}));
    EXPECT_EQ(loader->Depth, 4);
    auto now = inCell("nowloading");
    ASSERT_TRUE(now);
    EXPECT_EQ((std::pair{now->X, now->Y}), (std::pair{40 - tw / 2, 36 - th / 2}));
    EXPECT_GT(now->Depth, 5) << "above the blend layer";
    auto pre = m.Find("InitProg/loading");
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->X, 4);
    EXPECT_LT(pre->Y, -1);
    // The text in the thumbnail cell and the one of the preloader follow the same pattern and are
    // held to the same checks.
    for (uint16_t sprite : {now->Id, pre->Id}) {
        auto* s = m.As<TSWFDefineSprite>(sprite);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->FrameCount, 40);
        const auto steps = m.Placed(sprite);
        ASSERT_EQ(steps.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            // The four texts start at frames 0, 10, 20 and 30 of 40, so each stays for ten frames
            // before the next one or the loop takes over.
            EXPECT_EQ(steps[k].Frame, static_cast<int>(10 * k));
            EXPECT_EQ(steps[k].Depth, 1);
            // The first text is placed afresh, and the later ones replace it at the same depth.
            // Without the move flag, the occupied depth would keep the old text.
            EXPECT_EQ(steps[k].Move, k > 0);
            uint16_t font = 0;
            // Step k has k dots, from plain Loading at the start to three dots in the last step.
            EXPECT_EQ(m.Text(steps[k].Id, &font), U("Loading") + std::u16string(k, u'.'));
            EXPECT_EQ(font, textFont);
            auto* t = m.As<TSWFDefineText>(steps[k].Id);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->TextRecords.front().TextHeight(), 10 * 20);
        }
    }
}

// The texts of the hint tables HintEN and HintJP of the framework script.
static std::vector<std::string> FrameworkHints() {
    // Joins the resource lines into one text, so that a table may spread over several lines.
    std::string script;
    for (const std::string& line : LoadResourceLines("FRAMEWORK_AS")) script += line + "\n";
    std::vector<std::string> texts;
    for (const char* table : {"var HintEN:Array = [", "var HintJP:Array = ["}) {
        size_t at = script.find(table);
        // A table that is not found adds nothing. The caller's lower limit on the number of hints
        // is what notices it.
        if (at == std::string::npos) continue;
        const size_t end = script.find("];", at);
        // Takes each quoted text up to the end of the table. When no quote is left, find returns
        // npos, the largest value, which is not below end and so finishes the loop. A hint runs to
        // the very next quote, so an escaped quote inside one would cut it short.
        for (at = script.find('"', at); at < end; at = script.find('"', at)) {
            const size_t close = script.find('"', at + 1);
            texts.push_back(script.substr(at + 1, close - at - 1));
            at = close + 1;
        }
    }
    return texts;
}

TEST(GalleryControlsMovie, MemoAndHintLines) {
    TControlsMovie& g = Shared();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    const uint16_t memoFont = m.Fonts()[3]->FontId;
    // The texts the two boxes are sized by, measured in the memo font.
    TFlashMovie scratch(0, 0, 100, 100, 30, true);
    TFlashFont* font = scratch.AddFont(g.F.FontMemo.Name, g.F.FontMemo.Bold, false, g.F.FontMemo.Size);
    int mw = 0, mh = 0, hw = 0, hh = 0;
    TGalleryStage::MeasureFlashText("F10.5  1/4000sec  4000.0mm", font, mw, mh);
    // The memo holds six lines exactly: the player steps them by the font's ascent and descent.
    font->ReadFontMetrics();
    const int32_t lineTw = font->ScaleToSize(font->Ascent + font->Descent);
    ASSERT_GT(lineTw, 0);
    // The hint line takes the widest hint the framework script can show, in either language.
    const std::vector<std::string> hints = FrameworkHints();
    // Guards against a search that finds too few texts, which would make the measured width
    // meaningless.
    ASSERT_GE(hints.size(), 30u);
    for (const std::string& hint : hints) {
        int w = 0, h = 0;
        TGalleryStage::MeasureFlashText(hint, font, w, h);
        hw = std::max(hw, w);
        hh = std::max(hh, h);
    }
    ASSERT_GT(hh, 0);
    const struct {
        const char* Path;
        // TextTwips leaves out the gutters that the check of YMax adds as 4 * 20. With lines of
        // 260 twips the memo's field would be 6 * 260 - 40 + 80 = 1600 high, the six lines plus 2
        // pixels. Align 0 is left and 2 is centred.
        int Align, TextW, TextTwips, X, Y;
    } lines[] = {{"MemoImg/MyLine", 0, mw, 6 * lineTw - 2 * 20, 1, 2}, {"HintBox/MyLine", 2, hw, hh * 20, 1, 1}};
    for (auto [path, align, textW, textTwips, x, y] : lines) {
        auto p = m.Find(path);
        ASSERT_TRUE(p) << path;
        auto* e = m.As<TSWFDefineEditText>(p->Id);
        ASSERT_NE(e, nullptr) << path;
        EXPECT_TRUE(e->Multiline && e->ReadOnly && e->NoSelect) << path;
        // The field is saved empty and bound to no variable, so the script has to reach it by its
        // instance name to set the text.
        EXPECT_FALSE(e->HasText) << path;
        EXPECT_TRUE(e->VariableName.empty()) << path;
        EXPECT_TRUE(e->HasFont);
        EXPECT_EQ(e->FontId, memoFont) << path;
        EXPECT_EQ(e->FontHeight, g.F.FontMemo.Size * 20) << path;
        EXPECT_EQ(e->TextColor().RGBA(), 0xFFFFFFFFu) << path;
        // The player's 2-pixel gutter on every side, so a descender of the last line stays inside;
        // the memo's six lines end at the field's bottom, so no top of a seventh shows.
        EXPECT_EQ(e->Bounds.XMin(), 0) << path;
        EXPECT_EQ(e->Bounds.YMin(), 0) << path;
        EXPECT_EQ(e->Bounds.XMax(), (textW + 4) * 20) << path;
        EXPECT_EQ(e->Bounds.YMax(), textTwips + 4 * 20) << path;
        // The text is drawn with the glyphs stored in the movie, so its width does not depend on
        // the fonts installed where it is played.
        EXPECT_TRUE(e->UseOutlines) << path;
        EXPECT_EQ(e->Align, align) << path;
        // its text 3 pixels inside the box
        EXPECT_EQ((std::pair{p->X, p->Y}), (std::pair{x, y})) << path;
    }
    EXPECT_EQ(m.Find("MemoImg/MyLine")->Depth, 3);
    // The hint's background is a sprite the script widens to a text drawn wider.
    ASSERT_TRUE(m.Find("HintBox/HintBack"));
    EXPECT_EQ(m.Find("HintBox/HintBack")->Depth, 1);
    for (const char* part : {"MemoImg/DRAGGER", "MemoImg/EXIT"}) EXPECT_TRUE(m.Find(part)) << part;
}

TEST(GalleryControlsMovie, CreditIsATextButtonOpeningItsAddress) {
    TControlsMovie& g = Shared();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    auto credit = m.Find("CREDIT");
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->X, 10);
    const uint16_t face = CheckButton(m, credit->Id, TextTints, "CREDIT");
    uint16_t font = 0;
    // The accented letter must arrive as the single character U+00E9; UTF-8 bytes taken one by one
    // would give two.
    EXPECT_EQ(m.Text(face, &font), u"by M\u00e9");
    EXPECT_EQ(font, m.Fonts()[3]->FontId);
    auto* t = m.As<TSWFDefineText>(face);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TextRecords.front().TextHeight(), 12 * 20);
    EXPECT_EQ(t->TextRecords.front().TextColor().RGBA(), 0xFFFFFFFFu) << "white on the black stage";
    const int h = t->TextBounds.YMax() / 20 - t->TextBounds.YMin() / 20;
    // The credit sits 3 pixels above the lower edge of the stage. The tolerance of 1 allows for
    // the rounding of the text height from twips to whole pixels.
    EXPECT_NEAR(credit->Y, g.F.Layout.Height - h - 3, 1);
    auto* b = m.As<TSWFDefineButton2>(credit->Id);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->CondActions.size(), 1u);
    EXPECT_EQ(b->CondActions[0]->Conditions, 1 << 3);  // release
    // The cast gives null for an action of another kind, which the next line turns into a failure
    // before the address is read.
    auto* url = dynamic_cast<TSWFActionGetUrl*>(b->CondActions[0]->Action(0));
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->URL, "http://example.org/me");
    EXPECT_EQ(url->Target, "_blank");
}

TEST(GalleryControlsMovie, CreditColourFollowsTheStageAndNoSoundWithoutTick) {
    // The cases stand on both sides of a limit: a stage at 240 in all channels still gets white
    // text, while 241 in red alone, with the others at 10, already gets black. The text colour has
    // its alpha in the top byte, so 0xFF000000 is opaque black.
    struct {
        uint32_t Stage;
        uint32_t Text;
    } cases[] = {{RGBColor(240, 240, 240), 0xFFFFFFFF},
                 {RGBColor(241, 10, 10), 0xFF000000},
                 {RGBColor(255, 255, 255), 0xFF000000}};
    for (auto& c : cases) {
        // The last argument builds the gallery without a tick file, which is why the export below
        // has to be 0. The stage colour and the address must be set before Build.
        TControlsMovie g("credit", 2, false);
        g.F.FlashHeader.ColorStage = c.Stage;
        g.F.CreditURL.clear();
        g.Build();
        ASSERT_TRUE(g.Movie);
        const TMovieIndex& m = *g.Movie;
        auto credit = m.Find("CREDIT");
        ASSERT_TRUE(credit);
        const uint16_t face = CheckButton(m, credit->Id, TextTints, "CREDIT");
        auto* t = m.As<TSWFDefineText>(face);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TextRecords.front().TextColor().RGBA(), c.Text) << std::hex << c.Stage;
        EXPECT_TRUE(m.As<TSWFDefineButton2>(credit->Id)->CondActions.empty()) << "no address, no action";
        EXPECT_EQ(m.Export("SWFTICK_1"), 0);
        EXPECT_EQ(m.CountTags(17), 0u) << "no click sound without a tick file";
        // The movie does have buttons, so the missing sounds are not just the result of having
        // nothing to attach them to.
        EXPECT_GT(m.CountTags(34), 0u);
    }
}
