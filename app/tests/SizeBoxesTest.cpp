/*
 * Runs the three size validators against an in-memory input box and checks both outcomes. An
 * accepted text goes silently into two project fields; a refused one leaves the project alone,
 * puts the old size back into the box, focuses it and shows one message. Messages are recorded
 * while a TMessageBoxesScope lives. The message language is shared by the tests, so each validator
 * test sets it before the call and sets it to 2 at its end.
 */
#include <gtest/gtest.h>

#include "app/core/SizeBoxes.h"
#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"

#include <vector>

namespace {

// Text and item index are independent here: setting one never moves the other, so a test sees
// exactly what the tested code set itself.
class TestBox : public ISizeBox {
public:
    std::string text;
    std::vector<std::string> items;
    int itemIndex = -1;
    int focused = 0;

    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    void SetFocus() override { ++focused; }
    // Exact, case-sensitive comparison; the first of several equal items wins and -1 means none.
    int IndexOfItem(const std::string& t) const override {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == t) return static_cast<int>(i);
        return -1;
    }
    void SetItemIndex(int i) override { itemIndex = i; }
};

using TValidator = bool (*)(ISizeBox&, TIniProject&);

// One validator with what it fills and reports: first takes the number before the x, second the
// one after it, and min and max bound both.
struct BoxKind {
    TValidator validate;
    uint16_t TIniProject::*first;
    uint16_t TIniProject::*second;
    const char* label;
    int min, max;
};
const BoxKind kPhoto{ValidatePhotoSize, &TIniProject::PhotoWd, &TIniProject::PhotoHt, "画像サイズ", 64, 3000};
const BoxKind kThumb{ValidateThumbSize, &TIniProject::ThumbWd, &TIniProject::ThumbHt, "サムネイルサイズ", 20, 320};
// Rows come first: "5X6" means ROWNUM 5 and COLNUM 6.
const BoxKind kColRow{ValidateColRow, &TIniProject::ROWNUM, &TIniProject::COLNUM, "サムネイル配置", 1, 50};

}  // namespace

TEST(SizeBoxes, TextsAcceptedAndRefused) {
    // Both limits belong to the range: 64x3000 passes, 63x100 and 3001x480 do not. a and b matter
    // only where ok is true.
    struct Case {
        const BoxKind* box;
        const char* text;
        bool ok;
        uint16_t a, b;
    } cases[] = {
        {&kColRow, "5X6", true, 5, 6},    {&kColRow, "1x50", true, 1, 50},     {&kColRow, "0x4", false, 0, 0},
        {&kColRow, "51x1", false, 0, 0},  {&kPhoto, "3001x480", false, 0, 0},  {&kPhoto, "64x3000", true, 64, 3000},
        {&kPhoto, "63x100", false, 0, 0}, {&kPhoto, "800 x 600", false, 0, 0}, {&kPhoto, "1x2x300", false, 0, 0},
        {&kPhoto, "800", false, 0, 0},    {&kPhoto, "", false, 0, 0},          {&kThumb, "20X320", true, 20, 320},
        {&kThumb, "321x20", false, 0, 0}, {&kThumb, "abcx90", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so Shown counts this row's messages alone, and declared before the
        // scope that points to it, so it is destroyed after it.
        TRecordingMessageBoxes boxes;
        TMessageBoxesScope scope(&boxes);
        Messages().SetLanguage(0);
        TIniProject project;
        // Read before the call, since a refused text has to be replaced by these values, whatever
        // the defaults are.
        const uint16_t a0 = project.*c.box->first, b0 = project.*c.box->second;
        TestBox box;
        box.text = c.text;

        EXPECT_EQ(c.box->validate(box, project), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(project.*c.box->first, c.a) << c.text;
            EXPECT_EQ(project.*c.box->second, c.b) << c.text;
            EXPECT_TRUE(boxes.Shown.empty()) << c.text;
            // An accepted text is not rewritten; "5X6" keeps its capital X.
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.focused, 0);
            continue;
        }
        EXPECT_EQ(project.*c.box->first, a0) << c.text;
        EXPECT_EQ(project.*c.box->second, b0) << c.text;
        EXPECT_EQ(box.text, DFormat("%dx%d", a0, b0)) << c.text;
        EXPECT_EQ(box.focused, 1) << c.text;
        ASSERT_EQ(boxes.Shown.size(), 1u) << c.text;
        // The message quotes the refused text, though the box already shows the old size again.
        EXPECT_EQ(boxes.Shown[0].Text,
                  DFormat("%sの値 (%s) が間違っています。 値x値の形式で (%dx%d)-(%dx%d)の範囲で入力してください。",
                          c.box->label, c.text, c.box->min, c.box->min, c.box->max, c.box->max));
    }
    Messages().SetLanguage(2);
}

TEST(SizeBoxes, EnglishMessageKeepsTheJapaneseLabel) {
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    Messages().SetLanguage(1);
    TIniProject project;
    project.PhotoWd = 500;
    project.PhotoHt = 400;
    TestBox box;
    box.text = "3001x480";
    EXPECT_FALSE(ValidatePhotoSize(box, project));
    EXPECT_EQ(box.text, "500x400");
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text,
              "画像サイズ-(3001x480) is wrong format.\rUse the format \"ValuexValue\", within the range of "
              "(64x64)-(3000x3000).");
    Messages().SetLanguage(2);
}

TEST(SizeBoxes, SelectSizeTextPicksTheFirstExactItem) {
    TestBox box;
    // "4x1" would catch swapped numbers, "3x40" and "3x4" a loose match, and the second "1x4" a
    // search that takes the last one.
    box.items = {"3x4", "4x1", "1x4", "3x40", "1x4"};
    box.itemIndex = 0;
    SelectSizeText(box, 1, 4);
    EXPECT_EQ(box.text, "1x4");
    EXPECT_EQ(box.itemIndex, 2);
    // Without a matching item the text is still set, but the index stays at 2 from the call
    // before.
    SelectSizeText(box, 7, 7);
    EXPECT_EQ(box.text, "7x7");
    EXPECT_EQ(box.itemIndex, 2);
}
