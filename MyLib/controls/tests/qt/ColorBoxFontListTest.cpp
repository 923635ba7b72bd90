/*
 * Tests three picker controls on the fixture's form: the colour history grid with its file, the
 * font name list with its filters and drawn rows, and the panel that prints a picked point and
 * colour. The font tests first install a font table, which is static and shared by the lists, then
 * add a list and read its names, value or pixels. Most of them use a small made-up table, so the
 * results do not depend on the machine; the last one reads the installed fonts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ControlsFixture.h"
#include "controls/qt/ColorInfo.h"
#include "controls/qt/FontNameComboBox.h"
#include "controls/qt/MyColorBox.h"
#include "imaging/core/PictureLoader.h"

namespace {
using ColorBoxes = ControlsTest;
using FontLists = ControlsTest;

// The entries are deliberately unsorted, since the list is expected to sort them. The name with
// the leading @ is there to show that such faces are left out by default.
TFontTable SampleFonts() {
    using namespace FontCode;
    return TFontTable({{"Sans", TrueType},
                       {"@Gothic", TrueType | Charset(JapaneseCharset)},
                       {"Gothic", TrueType | Charset(JapaneseCharset)},
                       {"Fixed", Raster | FixedPitch},
                       {"Symbols", TrueType | Charset(SymbolCharset)}});
}
}  // namespace

TEST_F(ColorBoxes, HistoryGridPickAndHover) {
    // Row 2, Column 12 in 200 x 40: the grid starts at (4, 4).
    auto* box = Add<TMyColorBox>(10, 10, 200, 40);
    box->SetColumn(12);
    box->SetCursorSpoit(4);
    // New colours go to the front, so entry 0 is 0x0E0E0E and entry 13 is 0x010101.
    for (TColor c = 1; c <= 14; ++c) box->AddColor(c * 0x010101);
    ShowForm();
    TColor colour = 0;
    // Swatches are 16 pixels apart. The point lies in column 2 of the second row, so its index is
    // 12 + 2 = 14, one past the last of the 14 colours.
    EXPECT_EQ(box->SwatchAt(4 + 16 * 2, 20, colour), -1);  // entry 14: empty
    EXPECT_EQ(box->SwatchAt(4 + 16, 20, colour), 13);
    EXPECT_EQ(colour, 0x010101);
    std::vector<TColor> hovered;
    box->OnMouseColor = [&](TObject*, TColor& c) { hovered.push_back(c); };
    QTest::mouseMove(box->Widget(), QPoint(6, 6));
    QTest::mouseMove(box->Widget(), QPoint(7, 7));
    QTest::mouseMove(box->Widget(), QPoint(22, 6));
    // The first two moves stay within one swatch and report it once; the third reaches the next
    // swatch.
    EXPECT_EQ(hovered, (std::vector<TColor>{0x0E0E0E, 0x0D0D0D}));
    EXPECT_EQ(box->Cursor(), 4);
    QTest::mouseMove(box->Widget(), QPoint(199, 39));
    EXPECT_EQ(box->Cursor(), crDefault);
    // The handler gets the colour by reference and can change what is picked: 0x0E0E0E with 0xFF
    // or-ed in becomes 0x0E0EFF.
    box->OnPickMyColor = [](TObject*, TColor& c) { c = c | 0xFF; };
    QTest::mouseClick(box->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_EQ(box->ColorPicked(), 0x0E0EFF);
    QTest::mouseClick(box->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(4 + 16 * 3, 22));
    EXPECT_EQ(box->ColorPicked(), 0x0E0EFF);  // an empty swatch picks nothing
    // The history goes to its file and comes back; a missing file keeps it.
    const std::string dir = std::string(TOVAREL_BINARY_DIR) + "/tests/colorbox";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(box->SaveColors(dir + "/ColorSet.ini"));
    const std::vector<TColor> saved = box->Colors();
    box->ClearColors();
    // The list is emptied first, so a failed load that added anything would show.
    EXPECT_FALSE(box->LoadColors(dir + "/none.ini"));
    EXPECT_TRUE(box->Colors().empty());
    // Setting the file name loads the file at once, which brings the saved colours back.
    box->SetFileName(dir + "/ColorSet.ini");
    EXPECT_EQ(box->Colors(), saved);
    box->RemoveColor(0x0E0E0E);
    EXPECT_EQ(box->Colors().size(), 13u);
}

TEST_F(FontLists, FiltersNameListsAndValue) {
    TFontNameComboBox::SetFontTable(SampleFonts());
    auto* list = Add<TFontNameComboBox>(10, 10, 200, 22);
    EXPECT_EQ(list->ListedNames(), (std::vector<std::string>{"Fixed", "Gothic", "Sans", "Symbols"}));
    list->SetCollectFilters(DefaultCollectFilters - TFontNameFilters{fnfSymbolFont});
    EXPECT_EQ(list->ListedNames(), (std::vector<std::string>{"Fixed", "Gothic", "Sans"}));
    list->SetExclusiveFilters({fnfTrueType, fnfRaster});
    // The exclusive filters hold one kind at a time. Of the two given here the raster filter
    // remains, which leaves Fixed as the sole name.
    EXPECT_EQ(list->ExclusiveFilters(), TFontNameFilters{fnfRaster});
    EXPECT_EQ(list->ListedNames(), std::vector<std::string>{"Fixed"});
    list->SetExclusiveFilters({});
    list->SetInvisibleFontNames({"Sans"});
    // A name made visible leaves the invisible list, so Sans returns. The visible list also
    // overrules the filters, which is how @Gothic gets in.
    list->SetVisibleFontNames({"Sans", "@Gothic"});
    EXPECT_EQ(list->ListedNames(), (std::vector<std::string>{"@Gothic", "Fixed", "Gothic", "Sans"}));
    EXPECT_TRUE(list->InvisibleFontNames().empty());
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    auto* label = Add<TEdit>(10, 40, 100, 21);
    list->SetChangeControl(label);
    list->SetValue("Gothic");
    EXPECT_EQ(list->Value(), "Gothic");
    EXPECT_EQ(label->Font().Name(), "Gothic");
    // Reset so that just the change caused by the unknown name is counted.
    changes = 0;
    list->SetValue("No such face");
    // An unknown name falls back to the first item, and @ sorts before the letters. The Down key
    // below therefore moves from there to Fixed.
    EXPECT_EQ(list->Value(), "@Gothic");
    EXPECT_EQ(changes, 1);
    ShowForm();
    // Choosing an item with the keys takes it too.
    list->SetFocus();
    QTest::keyClick(list->Widget(), Qt::Key_Down);
    EXPECT_EQ(list->Value(), "Fixed");
    // The table is static, so it is emptied again to keep later lists from seeing the sample
    // fonts.
    TFontNameComboBox::SetFontTable(TFontTable());
}

TEST_F(ColorBoxes, ColorInfoTextsAndHexToggle) {
    auto* info = Add<TColorInfo>(10, 10, 260, 40);
    info->SetCaption("Colour");
    ShowForm();
    int selected = 0, deselected = 0;
    info->OnColorSelected = [&](TObject*) { ++selected; };
    info->OnColorDeSelected = [&](TObject*) { ++deselected; };
    EXPECT_EQ(info->PositionText(), "( - - )");
    EXPECT_EQ(info->ChannelText(), "( - - - )");
    info->SetColorPoint({12, 34}, RGBToColor(255, 8, 0));
    EXPECT_EQ(selected, 1);
    // The trailing blank is part of the text. Channels are padded to three decimal digits, or two
    // in hexadecimal, so the text keeps its width.
    EXPECT_EQ(info->PositionText(), "(12 34) ");
    EXPECT_EQ(info->ColorStr(), "(255 008 000)");
    QTest::mouseClick(info->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(info->HexOn());
    EXPECT_EQ(info->ColorStr(), "(FF 08 00)");
    // A point of (-1, -1) means no selection: it raises the deselect event and brings back the
    // dashes, while the hexadecimal setting has no effect on them.
    info->SetColorPoint({-1, -1}, 0);
    EXPECT_EQ(deselected, 1);
    EXPECT_EQ(info->ColorStr(), "( - - - )");
}

TEST_F(FontLists, ItemsShowTheirTypeIconByXorBeforeTheName) {
    using namespace FontCode;
    TFontNameComboBox::SetFontTable(
        TFontTable({{"Bitmap", Raster}, {"Outline", TrueType}, {"Printer", Device | Printer | PrinterOnly}}));
    auto* list = Add<TFontNameComboBox>(10, 10, 200, 22);
    ASSERT_EQ(list->ListedNames(), (std::vector<std::string>{"Bitmap", "Outline", "Printer"}));
    const auto trueType = LoadResourceBitmap("TrueTypeIcon", ".png");
    const auto device = LoadResourceBitmap("DeviceTypeIcon", ".png");
    ASSERT_TRUE(trueType && device);
    ASSERT_EQ(trueType->Width(), 16);
    // Bitmap colours keep red in the low byte and QRgb keeps blue there, so the outer two bytes
    // are swapped before comparing.
    auto rgb = [](uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };  // from BGR
    // Each row drawn on its own image: the icon at (2, 1) of an 18-pixel row, XORed over the fill.
    auto row = [&](int index, TOwnerDrawState state) {
        QImage image(200, 18, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        list->DrawItemOn(p, QRect(0, 0, 200, 18), index, state);
        // The painter is ended before the image is returned, so that drawing is finished and the
        // image is no longer in use as a paint device.
        p.end();
        return image;
    };
    for (bool selected : {false, true}) {
        const TOwnerDrawState state = selected ? TOwnerDrawState{odSelected} : TOwnerDrawState{};
        const QImage plain = row(0, state), outline = row(1, state), printer = row(2, state);
        // Taken from inside the icon area of the row without an icon, so it is the bare background
        // of the same selection state. XOR with it gives the expected icon pixels.
        const QRgb fill = plain.pixel(10, 9);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                EXPECT_EQ(plain.pixel(2 + x, 1 + y), fill);  // a raster font has no icon
                EXPECT_EQ(outline.pixel(2 + x, 1 + y) & 0xFFFFFF, (fill ^ rgb(trueType->PixelColor(x, y))) & 0xFFFFFF);
                EXPECT_EQ(printer.pixel(2 + x, 1 + y) & 0xFFFFFF, (fill ^ rgb(device->PixelColor(x, y))) & 0xFFFFFF);
            }
    }
    // The name starts 20 pixels in, or 2 without icons.
    auto firstInk = [](const QImage& image) {
        // The far right corner is beyond the short names and serves as the background. Columns are
        // scanned from the left, and -1 means a blank row.
        const QRgb fill = image.pixel(199, 0);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != fill) return x;
        return -1;
    };
    // The range allows a few pixels because a glyph's first ink may start slightly right of the
    // text origin.
    EXPECT_GE(firstInk(row(0, {})), 20);
    EXPECT_LT(firstInk(row(0, {})), 24);
    list->SetIconVisible(false);
    EXPECT_GE(firstInk(row(1, {})), 2);
    EXPECT_LT(firstInk(row(1, {})), 6);
}

TEST_F(FontLists, TheInstalledTableHoldsTheStoredFaceNamesAndNoFoundryTags) {
    const TFontTable table = TFontNameComboBox::InstalledFontTable();
    std::set<std::string> lower;
    for (const TFontEntry& f : table.Entries()) {
        EXPECT_EQ(f.Name.find(" ["), std::string::npos) << f.Name;
        std::string l = f.Name;
        // Lower case makes the duplicate check ignore case. The cast to unsigned char is needed
        // because std::tolower is undefined for negative values, which the bytes of Japanese names
        // can have.
        for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(lower.insert(l).second) << "twice: " << f.Name;
    }
    struct TCase {
        const char* Name;
        bool Japanese;
    } cases[] = {
        {"ＭＳ Ｐゴシック", true}, {"ＭＳ ゴシック", true}, {"Century Gothic", false}, {"Times New Roman", false}};
    TFontNameComboBox::SetFontTable(table);
    auto* list = Add<TFontNameComboBox>(10, 10, 200, 22);
    list->SetTextFontFace(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto it = std::find_if(table.Entries().begin(), table.Entries().end(),
                                     [&](const TFontEntry& f) { return f.Name == c.Name; });
        // This must be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(it, table.Entries().end());
        // Bits 16 to 23 of the code hold the character set.
        EXPECT_EQ(((it->Code >> 16) & 0xFF) == uint32_t(FontCode::JapaneseCharset), c.Japanese);
        // The stored name is the list's value, drawn in the face that stands in for it.
        list->SetValue(c.Name);
        EXPECT_EQ(list->Value(), c.Name);
        const QFont drawn = list->itemData(list->ItemIndex(), Qt::FontRole).value<QFont>();
        // The value stays the stored name while the item's font uses the mapped family, so the two
        // may differ.
        EXPECT_EQ(drawn.family().toStdString(), MapFontFace(c.Name));
    }
    TFontNameComboBox::SetFontTable(TFontTable());
}
