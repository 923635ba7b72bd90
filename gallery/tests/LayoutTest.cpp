/*
 * Checks the gallery's geometry: where the photo, thumbnails, title and credit land for each
 * style, and how the controller bar, page bar and number menu fill a given width. The layout tests
 * fill a TFlashFrame through Prepare, call LayoutMovie and read the results from Layout, FrImg and
 * FrThumb. The control tests build real sprites with a TStageBench, flatten them with PlacedIn and
 * look up children with Named. Expected values are pixels, and text is measured with real fonts,
 * so tests with a title or credit compare against a measurement instead of a fixed number. The
 * last tests cover option setters and the copying of headers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "swf/FlashText.h"

namespace {

// One expected layout: the movie's size in pixels and both rectangles as left, top, right, bottom.
struct TLayoutCase {
    TSWFStyle Style;
    int Pictures;
    int W, H;
    TLayoutRect FrImg, FrThumb;
};

// Set COLNUM and ROWNUM before calling this, because the paging flags are derived from them here.
// With the default grid of 12 cells, 12 pictures need no page controls and the flags are 0; a 13th
// turns on the flags of UseNumHeader.
void Prepare(TFlashFrame& f, TSWFStyle style, int pictures) {
    f.FlashHeader.SWFTitleOn = false;
    f.SWFStyle = style;
    f.FlashHeader.ImgNum = pictures;
    f.NumMenuFlags = f.FlashHeader.COLNUM * f.FlashHeader.ROWNUM >= pictures ? 0 : f.FlashHeader.UseNumHeader;
}

// A credit line measured in the face and size it is drawn with.
void MeasureWithMemoFont(const TFlashFrame& f, const std::string& text, int& w, int& h) {
    // The movie is a throwaway that exists to load the font; its size and frame rate don't affect
    // the measurement.
    TFlashMovie movie{0, 0, 100, 100, 30, true};
    TFlashFont* font = movie.AddFont(f.FontMemo.Name, f.FontMemo.Bold, f.FontMemo.Italic, 12);
    font->SetSize(12);
    TGalleryStage::MeasureFlashText(text, font, w, h);
}

}  // namespace

TEST(GalleryLayout, StylesWithoutTitle) {
    // The first two rows differ by one picture. The 13th brings page controls, which push the
    // thumbnails down by 25 (504 to 529) and leave another 25 below them (945 to 970). The
    // thumbnail rectangle is the cell band plus one padding: 432 + 12 = 444 wide and 408 + 8 = 416
    // high, centred in 664 at (664 - 444) / 2 = 110.
    const TLayoutCase cases[] = {
        {TSWFStyle::CSTHUMB_BOTTOM, 13, 664, 970, {5, 5, 659, 499}, {110, 529, 554, 945}},
        {TSWFStyle::CSTHUMB_BOTTOM, 12, 664, 920, {5, 5, 659, 499}, {110, 504, 554, 920}},
        {TSWFStyle::CSTHUMB_TOP, 12, 664, 920, {5, 424, 659, 918}, {110, 5, 554, 421}},
        {TSWFStyle::CSTHUMB_LEFT, 12, 1111, 501, {452, 5, 1106, 499}, {5, 45, 449, 461}},
        {TSWFStyle::CSTHUMB_RIGHT, 12, 1111, 501, {5, 5, 659, 499}, {662, 45, 1106, 461}},
        {TSWFStyle::CSTHUMB_BACK, 12, 664, 501, {5, 5, 659, 499}, {110, 45, 554, 461}},
        {TSWFStyle::CSTHUMB_NONE, 12, 664, 501, {5, 5, 659, 499}, {5, 5, 659, 501}},
        {TSWFStyle::CSTHUMB_ONLY, 12, 454, 421, {5, 5, 449, 421}, {5, 5, 449, 421}},
    };
    for (const TLayoutCase& c : cases) {
        TFlashFrame f;
        Prepare(f, c.Style, c.Pictures);
        f.LayoutMovie();
        // Names the style when a row fails, since the expectations in the loop are the same lines
        // for each row.
        SCOPED_TRACE(static_cast<int>(c.Style));
        EXPECT_EQ(f.Layout.Width, c.W);
        EXPECT_EQ(f.Layout.Height, c.H);
        EXPECT_EQ(f.FrImg, c.FrImg);
        EXPECT_EQ(f.FrThumb, c.FrThumb);
    }
}

TEST(GalleryLayout, CellsAndPaddingOfTheDefaults) {
    TFlashFrame f;
    Prepare(f, TSWFStyle::CSTHUMB_BOTTOM, 13);
    f.LayoutMovie();
    // The header's default cell width is 130; automatic adjustment widens it to 144. Three columns
    // of 144 give the band of 432 below, and four rows of 102 give 408.
    EXPECT_EQ(f.Layout.CellWd, 144);
    EXPECT_EQ(f.Layout.CellHt, 102);
    EXPECT_EQ(f.FlashHeader.CellWd, 144);  // written back
    EXPECT_EQ(f.Layout.PadX, 12);
    EXPECT_EQ(f.Layout.PadY, 8);  // 10 does not fit: 102 < 2 x 10 + 85
    EXPECT_EQ(f.Layout.BandW, 432);
    EXPECT_EQ(f.Layout.BandH, 408);
}

TEST(GalleryLayout, FixedCellsNarrowerThanThePadding) {
    // The padding is half of what the cell leaves beside a 120 pixel thumbnail: (125 - 120) / 2 =
    // 2 and (144 - 120) / 2 = 12. A cell of 118 gives -1, so the result is not clamped at zero and
    // code using PadX has to cope with a negative value.
    for (auto [cell, pad] : {std::pair{125, 2}, {118, -1}, {144, 12}}) {
        TFlashFrame f;
        Prepare(f, TSWFStyle::CSTHUMB_BOTTOM, 12);
        // With automatic adjustment on, the layout would replace the width set on the next line.
        f.FlashHeader.CellAutoAdjust = false;
        f.FlashHeader.CellWd = cell;
        f.LayoutMovie();
        EXPECT_EQ(f.Layout.PadX, pad) << cell;
    }
}

TEST(GalleryLayout, TitleMovesEveryEdgeBelowIt) {
    // The frames differ in the title alone, so any difference between the two layouts is the
    // title's doing.
    TFlashFrame plain, titled;
    Prepare(plain, TSWFStyle::CSTHUMB_BOTTOM, 13);
    Prepare(titled, TSWFStyle::CSTHUMB_BOTTOM, 13);
    titled.FlashHeader.SWFTitleOn = true;
    plain.LayoutMovie();
    titled.LayoutMovie();
    int tw = 0, th = 0;
    // Measured after the layout, which may have reduced the title's font size.
    titled.MeasureTitle(tw, th);
    // With a height of zero the comparisons below would hold even if the title moved nothing.
    ASSERT_GT(th, 0) << "no font for the title";
    EXPECT_EQ(titled.Layout.Height, plain.Layout.Height + th);
    EXPECT_EQ(titled.Layout.Width, plain.Layout.Width);
    EXPECT_EQ(titled.FrImg.Top, plain.FrImg.Top + th);
    EXPECT_EQ(titled.FrImg.Bottom, plain.FrImg.Bottom + th);
    EXPECT_EQ(titled.FrThumb.Top, plain.FrThumb.Top + th);
    EXPECT_EQ(titled.FrThumb.Bottom, plain.FrThumb.Bottom + th);
    EXPECT_EQ(titled.Layout.TitleX, 5);
    EXPECT_EQ(titled.Layout.TitleY, 5);
}

// The title is drawn as a static text from 3 pixels above its place; what lies under it (the photo,
// or the page bar 25 pixels above the thumbnails) must start below the drawn text in every style.
TEST(GalleryLayout, TitleReservedAtTheSizeItIsDrawn) {
    // OnPhoto tells which rectangle the title stands above: the photo or, when false, the
    // thumbnails with their page bar.
    const struct {
        TSWFStyle Style;
        bool OnPhoto;
    } cases[] = {{TSWFStyle::CSTHUMB_TOP, false},  {TSWFStyle::CSTHUMB_BOTTOM, true}, {TSWFStyle::CSTHUMB_LEFT, false},
                 {TSWFStyle::CSTHUMB_RIGHT, true}, {TSWFStyle::CSTHUMB_BACK, false},  {TSWFStyle::CSTHUMB_NONE, true},
                 {TSWFStyle::CSTHUMB_ONLY, false}};
    for (bool slanted : {false, true}) {
        for (const auto& c : cases) {
            TFlashFrame f;
            Prepare(f, c.Style, 13);
            f.FlashHeader.SWFTitleOn = true;
            f.FlashHeader.SWFTitle = "Photography";  // ascenders and descenders
            f.FontHeader.Italic = slanted;
            f.LayoutMovie();
            // Measures the text in a separate movie as a second opinion, so that an error in
            // MeasureTitle can't hide by being compared with itself. The font takes the size left
            // by LayoutMovie, not the configured one.
            TFlashMovie movie(0, 0, 800, 600, 30, true);
            TFlashFont* font = movie.AddFont(f.FontHeader.Name, false, slanted, f.TitleFontSize());
            int dw = 0, dh = 0, tw = 0, th = 0;
            TGalleryStage::MeasureFlashText(f.TitleText(), font, dw, dh);
            f.MeasureTitle(tw, th);
            // The last digit is the slant and the digits before it are the style.
            SCOPED_TRACE(static_cast<int>(c.Style) * 10 + slanted);
            ASSERT_GT(dh, 30);  // 38 pixels of "Rage Italic LET" 28
            EXPECT_EQ(th, dh);
            EXPECT_EQ(tw, dw);
            const int below = c.OnPhoto ? f.FrImg.Top : f.FrThumb.Top - 25;
            // For a title 38 high placed at 5, the drawn text ends at 5 - 3 + 38 = 40, and a photo
            // moved down from 5 by the same 38 starts at 43.
            EXPECT_LE(f.Layout.TitleY - 3 + dh, below);
        }
    }
}

namespace {

// Listed by hand, so a new style is untested by the loops below until it is added here.
const TSWFStyle AllStyles[] = {TSWFStyle::CSTHUMB_TOP,   TSWFStyle::CSTHUMB_BOTTOM, TSWFStyle::CSTHUMB_LEFT,
                               TSWFStyle::CSTHUMB_RIGHT, TSWFStyle::CSTHUMB_BACK,   TSWFStyle::CSTHUMB_NONE,
                               TSWFStyle::CSTHUMB_ONLY};

}  // namespace

// A title wider than its room never widens the movie: it is drawn smaller, down to half its size,
// and beyond that cut with an ellipsis; a title that fits keeps its size and text.
TEST(GalleryLayout, TitleWiderThanItsRoomIsDrawnSmallerThenCut) {
    const struct {
        std::string Title;
        bool Smaller, Cut;
    } titles[] = {{"Photo", false, false},  // what it does in the 654 pixels of the default style
                  {"Holiday pictures from the lakes and the hills", true, false},
                  {std::string(60, 'W'), true, true},
                  {"京都の写真、春の京都の写真、夏の京都の写真、秋の京都の写真", true, false}};
    for (TSWFStyle style : AllStyles) {
        // The same style without a title supplies the width that no title may change.
        TFlashFrame plain;
        Prepare(plain, style, 13);
        plain.LayoutMovie();
        for (const auto& t : titles) {
            TFlashFrame f;
            Prepare(f, style, 13);
            f.FlashHeader.SWFTitleOn = true;
            f.FlashHeader.SWFTitle = t.Title;
            // Has to be read before LayoutMovie, after which TitleFontSize returns the reduced
            // size.
            const int full = f.TitleFontSize();
            f.LayoutMovie();
            SCOPED_TRACE(std::to_string(static_cast<int>(style)) + " " + t.Title);
            int tw = 0, th = 0;
            f.MeasureTitle(tw, th);
            ASSERT_GT(th, 0) << "no font for the title";
            EXPECT_EQ(f.Layout.Width, plain.Layout.Width);
            EXPECT_EQ(f.Layout.TitleWd, tw);
            EXPECT_LE(tw, f.Layout.TitleRoom);
            // The floor is half the size rounded up: 28 may shrink to 14, and 29 to 15.
            EXPECT_GE(f.TitleFontSize(), (full + 1) / 2);
            const std::string text = f.TitleText();
            // The ellipsis takes three bytes in UTF-8, hence the 3 here and in the prefix
            // comparison below. None of the titles ends in one, so finding it means the title was
            // cut.
            const bool cut = text.size() >= 3 && text.compare(text.size() - 3, 3, "…") == 0;
            // Cutting is the last resort: a shortened title must already be at the smallest size.
            if (cut) {
                EXPECT_EQ(f.TitleFontSize(), (full + 1) / 2);
            }
            // The expected flags hold for this style's room of 654 pixels. Other styles offer a
            // different room, so for them just the general rules are checked.
            if (style == TSWFStyle::CSTHUMB_BOTTOM) {
                EXPECT_EQ(f.TitleFontSize() < full, t.Smaller);
                EXPECT_EQ(cut, t.Cut) << text;
            }
            if (cut) {
                // What stands before the ellipsis must be an unchanged beginning of the title,
                // byte for byte.
                EXPECT_EQ(t.Title.compare(0, text.size() - 3, text, 0, text.size() - 3), 0) << text;
            } else {
                EXPECT_EQ(text, t.Title);
            }
        }
    }
}

// Beside the thumbnails or the photo the title's room ends where the other rectangle starts.
TEST(GalleryLayout, TitleBesideTheOtherRectangleKeepsToItsOwn) {
    for (TSWFStyle style : {TSWFStyle::CSTHUMB_LEFT, TSWFStyle::CSTHUMB_RIGHT}) {
        TFlashFrame f;
        Prepare(f, style, 13);
        f.FlashHeader.SWFTitleOn = true;
        f.FlashHeader.SWFTitle = "A title a good deal wider than the column of thumbnails";
        f.LayoutMovie();
        // With thumbnails on the left the title stands above them and must stop short of the
        // photo; on the right the roles swap. In the default left layout the thumbnails end at 449
        // and the photo starts at 452, so the 3 pixel gap stays clear.
        const TLayoutRect& other = style == TSWFStyle::CSTHUMB_LEFT ? f.FrImg : f.FrThumb;
        SCOPED_TRACE(static_cast<int>(style));
        EXPECT_LE(f.Layout.TitleX + f.Layout.TitleWd, other.Left - 3);
    }
}

// At the smallest and the largest sizes every area and the title lie inside the movie, and the
// title stays clear of the areas below it.
TEST(GalleryLayout, SmallestAndLargestSizesStayInsideTheMovie) {
    // Mixes the extremes as well as pairing them, such as a tiny photo beside the largest
    // thumbnail, where the thumbnails and not the photo decide the movie's width.
    const struct {
        int Photo, Thumb, ColRow;
    } sizes[] = {{64, 20, 1}, {64, 20, 50}, {3000, 320, 1}, {3000, 320, 50}, {64, 320, 1}, {3000, 20, 50}};
    for (TSWFStyle style : AllStyles) {
        for (const auto& z : sizes) {
            TFlashFrame f;
            f.FlashHeader.PhotoWd = f.FlashHeader.PhotoHt = z.Photo;
            f.FlashHeader.ThumbWd = f.FlashHeader.ThumbHt = z.Thumb;
            // Comes before Prepare, which compares the grid with the 13 pictures: a grid of 1 by 1
            // needs paging, while 50 by 50 has 2500 cells and does not.
            f.FlashHeader.COLNUM = f.FlashHeader.ROWNUM = z.ColRow;
            Prepare(f, style, 13);
            f.FlashHeader.SWFTitleOn = true;
            f.FlashHeader.SWFTitle = "Photo Gallery";
            f.LayoutMovie();
            SCOPED_TRACE(std::to_string(static_cast<int>(style)) + " " + std::to_string(z.Photo) + " " +
                         std::to_string(z.Thumb) + " " + std::to_string(z.ColRow));
            const TGalleryLayout& L = f.Layout;
            for (const TLayoutRect& r : {f.FrImg, f.FrThumb}) {
                EXPECT_GE(r.Left, 0);
                EXPECT_GE(r.Top, 0);
                EXPECT_LE(r.Right, L.Width);
                EXPECT_LE(r.Bottom, L.Height);
            }
            EXPECT_GE(L.TitleX, 0);
            EXPECT_LE(L.TitleX + L.TitleWd, L.Width);
            EXPECT_LE(L.TitleWd, L.TitleRoom);
            // In these four styles the title is reserved above the thumbnails; in the other three
            // it is above the photo.
            const bool onThumbs = style == TSWFStyle::CSTHUMB_TOP || style == TSWFStyle::CSTHUMB_LEFT ||
                style == TSWFStyle::CSTHUMB_BACK || style == TSWFStyle::CSTHUMB_ONLY;
            EXPECT_LE(L.TitleY + L.TitleHt, onThumbs ? f.FrThumb.Top : f.FrImg.Top);
        }
    }
}

TEST(GalleryLayout, CreditAddsItsLineBelowEverythingOnlyWithText) {
    TFlashFrame f;
    Prepare(f, TSWFStyle::CSTHUMB_BOTTOM, 12);
    // The switch alone adds nothing: without text the height stays at the 920 of the untitled
    // layout with 12 pictures.
    f.CreditON = true;
    f.LayoutMovie();
    EXPECT_EQ(f.Layout.Height, 920);
    EXPECT_TRUE(f.CreditLines.empty());
    f.Credit = "by me";
    // Lays out the same frame again, so LayoutMovie has to start afresh and not build on the
    // results of the previous call.
    f.LayoutMovie();
    ASSERT_EQ(f.CreditLines, std::vector<std::string>{"by me"});
    EXPECT_EQ(f.CreditScale, 1.0);
    // The line's top (the movie's height less the line and 3 below it) under the gallery's bottom.
    int w = 0, h = 0;
    MeasureWithMemoFont(f, "by me", w, h);
    // Of the added height, the line itself takes h, 3 pixels lie below it and at least 1 separates
    // it from the gallery.
    EXPECT_GE(f.Layout.Height - h - 3, 920 + 1);
    EXPECT_GE(f.Layout.Height, 932);
}

// A movie narrower than its credit draws it smaller, to three quarters, then in lines that each
// fit; the movie grows by the lines, never wider.
TEST(GalleryLayout, CreditNarrowerThanItsMovieStaysReadable) {
    // The wrapped credits cover three ways to break: at spaces, between Japanese characters with
    // no spaces, and inside an address that is one long word.
    struct {
        int Photo;
        const char* Credit;
        bool Wrapped;
    } cases[] = {{640, "Photographs and gallery by the Evening Light Camera Club", false},
                 {64, "by me", false},
                 {64, "Photographs and gallery by the Evening Light Camera Club", true},
                 {64, "夕方の光写真クラブの写真とギャラリー", true},
                 {64, "https://example.org/evening-light-camera-club", true}};
    for (auto& c : cases) {
        TFlashFrame f;
        f.FlashHeader.PhotoWd = f.FlashHeader.PhotoHt = c.Photo;
        // A single thumbnail of 20 pixels is narrower than either photo, so the photo decides the
        // movie's width.
        f.FlashHeader.ThumbWd = f.FlashHeader.ThumbHt = 20;
        f.FlashHeader.COLNUM = f.FlashHeader.ROWNUM = 1;
        Prepare(f, TSWFStyle::CSTHUMB_BOTTOM, 1);
        f.LayoutMovie();
        // Size without the credit, taken before the second layout of the same frame. The width
        // must stay as it is and the credit must start below this height.
        const int bottom = f.Layout.Height, width = f.Layout.Width;
        f.CreditON = true;
        f.Credit = c.Credit;
        f.LayoutMovie();
        SCOPED_TRACE(std::to_string(c.Photo) + " " + c.Credit);
        EXPECT_EQ(f.Layout.Width, width);
        EXPECT_GE(f.CreditScale, 0.75);
        EXPECT_EQ(f.CreditLines.size() > 1, c.Wrapped);
        std::string joined;
        int drawn = 0;
        for (const std::string& line : f.CreditLines) {
            int w = 0, h = 0;
            MeasureWithMemoFont(f, line, w, h);
            // Lines are measured at full size, so the scale is applied before comparing with the
            // room left inside the margins.
            EXPECT_LE(w * f.CreditScale, width - 10 - f.Layout.OX) << line;
            drawn += h;
            joined += line;
        }
        std::string plain = c.Credit;
        // A wrapped line may lose the space it was broken at, so spaces are dropped from both
        // texts. Removing single bytes does no harm to the Japanese text, since a space byte never
        // occurs inside a longer UTF-8 character.
        plain.erase(std::remove(plain.begin(), plain.end(), ' '), plain.end());
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, plain) << "every character, in order";
        // The 4 is made up of the 3 pixels below the credit and at least 1 above it.
        EXPECT_GE(f.Layout.Height - static_cast<int>(drawn * f.CreditScale) - 4, bottom);
    }
}

TEST(GalleryControls, ControllerBarWidths) {
    // 511 sets nine bits, one for each button. An empty bar is 3 wide, the link adds 20 (133 to
    // 153), music 65 (153 to 218) and the back button 20 (218 to 238). The music bit without any
    // music adds nothing.
    const uint16_t all = 511, noLink = 511 & ~(1 << SVBT_LINK);
    struct {
        uint16_t Set;
        bool Music, Back;
        int Width;
    } cases[] = {
        {0, false, false, 3},    {noLink, false, false, 133}, {all, false, false, 153},
        {all, true, false, 218}, {all, true, true, 238},      {1 << SVBT_MUSIC, false, false, 3},
    };
    for (auto& c : cases) EXPECT_EQ(CtrlBarWidth(c.Set, c.Music, c.Back), c.Width) << c.Set;
}

// A photo narrower than the bar keeps the main buttons: the optional ones leave, in their order,
// while the bar would have to be drawn below four fifths of its size.
TEST(GalleryControls, NarrowPhotoDropsOptionalBarButtons) {
    // Builds the expected set by clearing the dropped buttons from the full set of 511.
    const auto without = [](std::initializer_list<int> bits) {
        uint16_t set = 511;
        for (int b : bits) set = static_cast<uint16_t>(set & ~(1u << b));
        return set;
    };
    // A bar of 218 may shrink to 174.4, so a room of 175 still keeps it whole. With 78, dropping
    // buttons down to 113 is not enough (four fifths is 90.4), but 93 is (74.4). The back button
    // costs another 20, which the info button pays for. At 20 the optional buttons are gone and
    // the bar stays 73 wide, although that is still too much.
    struct {
        int Room;
        bool Music, Back;
        uint16_t Set;
        int Width;
    } cases[] = {
        {654, true, false, 511, 218},
        {218 * 4 / 5 + 1, true, false, 511, 218},
        {78, true, false, without({SVBT_MUSIC, SVBT_POPID, SVBT_LINK, SVBT_OPEN}), 93},
        {78, true, true, without({SVBT_MUSIC, SVBT_POPID, SVBT_LINK, SVBT_OPEN, SVBT_INFO}), 93},
        {100, false, false, without({SVBT_MUSIC, SVBT_POPID, SVBT_LINK}), 113},
        {20, false, false, without({SVBT_MUSIC, SVBT_POPID, SVBT_LINK, SVBT_OPEN, SVBT_INFO}), 73},
    };
    for (auto& c : cases) {
        const uint16_t set = FitCtrlBarSet(511, c.Music, c.Back, c.Room);
        EXPECT_EQ(set, c.Set) << c.Room << " " << c.Music << " " << c.Back;
        // The music bit was dropped, so passing music as true must not bring its 65 pixels back.
        EXPECT_EQ(CtrlBarWidth(set, c.Music, c.Back), c.Width) << c.Room;
    }
}

TEST(GalleryControls, NumberItemSpacing) {
    // The pairs stand on both sides of a new digit: 99 and 100, 999 and 1000. The spacing follows
    // the length of the largest number.
    for (auto [n, w] : {std::pair{99, 21}, {100, 22}, {999, 22}, {1000, 24}}) EXPECT_EQ(NumberItemWidth(n), w) << n;
}

namespace {

// A child of a sprite with its position in whole pixels. Obj is a plain pointer into the movie and
// must not be used after the bench is gone.
struct TPlacedIn {
    std::string Name;
    int Depth, X, Y;
    TFlashVisualObject* Obj;
};

// Collects placements in the order of the control tags and skips tags of other kinds. Positions
// are converted from twips, 20 to the pixel, dropping any fraction; a placement without a matrix
// counts as being at 0, 0.
std::vector<TPlacedIn> PlacedIn(TFlashSprite* s) {
    std::vector<TPlacedIn> out;
    for (auto& o : s->ControlTags())
        if (auto* p = dynamic_cast<TFlashPlaceObject*>(o.get())) {
            const TSWFPlaceObject3& t = p->PlaceObjectTag();
            const TSWFMatrix* m = t.PeekMatrix();
            out.push_back({t.Name, t.Depth, m ? m->TranslateX / 20 : 0, m ? m->TranslateY / 20 : 0, p->PlacedObject()});
        }
    return out;
}

// Returns the first match or null. The pointer leads into the vector passed in, so that vector
// must outlive it and must not be a temporary.
const TPlacedIn* Named(const std::vector<TPlacedIn>& v, const std::string& name) {
    for (auto& p : v)
        if (p.Name == name) return &p;
    return nullptr;
}

// A stage on an empty movie with the movie's four fonts.
struct TStageBench {
    TFlashFrame F;
    TFlashMovie Movie{0, 0, 800, 600, 30, true};
    std::unique_ptr<TGalleryStage> Stage;
    // The stage is declared last, so it is built after the frame and movie it works on and
    // destroyed before them.
    TStageBench() {
        F.TextFont = Movie.AddFont(F.Font.Name, F.Font.Bold, false, F.Font.Size);
        F.MovieFont = Movie.AddFont(F.Font.Name, F.Font.Bold, false, F.Font.Size);
        F.TitleFont = Movie.AddFont(F.FontHeader.Name, false, false, 38);
        F.MemoFont = Movie.AddFont(F.FontMemo.Name, false, false, F.FontMemo.Size);
        Stage = std::make_unique<TGalleryStage>(F, Movie);
    }
};

}  // namespace

TEST(GalleryControls, ControllerBarHoldsOnlyWhatTheSetAndTheMusicAllow) {
    {  // nothing chosen: the background alone, 3 wide
        TStageBench b;
        auto placed = PlacedIn(b.Stage->BuildCtrlBar(CtrlBarWidth(0, false, false), 0, 22));
        // An assertion and not an expectation, because the lines below index the first element.
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].Depth, 1);
        EXPECT_NE(dynamic_cast<TFlashShape*>(placed[0].Obj), nullptr);
    }
    // The music bit is set in both blocks that follow; what differs is whether the frame has any
    // music.
    const uint16_t music = (1 << SVBT_MUSIC) | (1 << SVBT_PREV) | (1 << SVBT_NEXT);
    {  // music chosen but no music: no sound buttons, the first button at 2
        TStageBench b;
        auto placed = PlacedIn(b.Stage->BuildCtrlBar(CtrlBarWidth(music, false, false), music, 22));
        for (const char* n : {"VSOUNDON", "VSOUNDOFF", "SOUNDVOL"}) EXPECT_FALSE(Named(placed, n)) << n;
        ASSERT_TRUE(Named(placed, "VPREV"));
        EXPECT_EQ(Named(placed, "VPREV")->X, 2);
        EXPECT_EQ(Named(placed, "VNEXT")->X, 22);
    }
    {  // with music: both sound buttons at 2, the volume at (27, 9), the rest from 67
        TStageBench b;
        // Set after the stage was built, so this also relies on BuildCtrlBar reading the frame at
        // the time of the call.
        b.F.MusicLS = {"/music/a.mp3"};
        auto placed = PlacedIn(b.Stage->BuildCtrlBar(CtrlBarWidth(music, true, false), music, 22));
        EXPECT_EQ(Named(placed, "VSOUNDON")->X, 2);
        EXPECT_EQ(Named(placed, "VSOUNDOFF")->X, 2);
        EXPECT_EQ((std::pair{Named(placed, "SOUNDVOL")->X, Named(placed, "SOUNDVOL")->Y}), (std::pair{27, 9}));
        // The sound controls move the first button from 2 to 67, the same 65 pixels that music
        // adds to CtrlBarWidth. Depth 5 leaves 1 to 4 for the background and the three sound
        // objects.
        EXPECT_EQ(Named(placed, "VPREV")->X, 67);
        EXPECT_EQ(Named(placed, "VPREV")->Depth, 5);
    }
}

TEST(GalleryControls, PageBarSliderNeedsRoom) {
    // Each pair of widths stands on both sides of the limit. The sequence button takes 18 pixels:
    // it moves the slider from 31 to 49 and the smallest width that has one from 111 to 129.
    struct {
        bool Seq;
        int Width;
        bool Slider;
        int SliderX;
    } cases[] = {{false, 111, true, 31}, {false, 110, false, 0}, {true, 129, true, 49}, {true, 128, false, 0}};
    for (auto& c : cases) {
        TStageBench b;
        b.F.FlashHeader.ThumbSeqBtn = c.Seq;
        int height = 0;
        auto placed = PlacedIn(b.Stage->MakeThumbMenuBar(c.Width, height));
        SCOPED_TRACE(std::to_string(c.Width) + (c.Seq ? " with sequence" : ""));
        EXPECT_EQ(Named(placed, "THUMBSEQ") != nullptr, c.Seq);
        const TPlacedIn* slider = Named(placed, "THUMBPOSH");
        EXPECT_EQ(slider != nullptr, c.Slider);
        if (slider) {
            EXPECT_EQ((std::pair{slider->X, slider->Y}), (std::pair{c.SliderX, 6}));
        }
        // The right-hand buttons are placed from the bar's right edge: at a width of 111 they
        // stand at 96 and 108.
        EXPECT_EQ(Named(placed, "NEXT")->X, c.Width - 15);
        EXPECT_EQ(Named(placed, "DOWN")->X, c.Width - 3);
        // The sequence button takes a depth of its own and pushes the next arrow up by one.
        EXPECT_EQ(Named(placed, "NEXT")->Depth, c.Seq ? 7 : 6);
        EXPECT_GT(height, 0);
    }
}

// A page bar over a narrow band keeps its page arrows; what has no room beside them leaves.
TEST(GalleryControls, NarrowPageBarKeepsItsButtonsApart) {
    // The widths pair up around each limit: the scroll buttons appear at 37 but not at 36, and the
    // sequence button at 57 but not at 56. The previous and next arrows must be there even at 14.
    struct {
        int Width;
        bool Seq;
        bool Scroll, Sequence;
    } cases[] = {{14, false, false, false}, {23, true, false, false}, {36, false, false, false},
                 {37, false, true, false},  {56, true, true, false},  {57, true, true, true},
                 {110, true, true, true}};
    // Half widths of the buttons' hit areas about their places (the sequence button from its place).
    const std::map<std::string, std::pair<int, int>> extent{
        {"UP", {-3, 3}}, {"PREV", {-3, 3}}, {"NEXT", {-3, 3}}, {"DOWN", {-3, 3}}, {"THUMBSEQ", {0, 15}}};
    for (auto& c : cases) {
        TStageBench b;
        b.F.FlashHeader.ThumbSeqBtn = c.Seq;
        int height = 0;
        auto placed = PlacedIn(b.Stage->MakeThumbMenuBar(c.Width, height));
        SCOPED_TRACE(std::to_string(c.Width) + (c.Seq ? " with sequence" : ""));
        ASSERT_NE(Named(placed, "PREV"), nullptr);
        ASSERT_NE(Named(placed, "NEXT"), nullptr);
        EXPECT_EQ(Named(placed, "UP") != nullptr, c.Scroll);
        EXPECT_EQ(Named(placed, "DOWN") != nullptr, c.Scroll);
        EXPECT_EQ(Named(placed, "THUMBSEQ") != nullptr, c.Sequence);
        std::vector<std::pair<int, int>> spans;
        for (auto& p : placed) {
            auto e = extent.find(p.Name);
            // Children without a listed hit area, such as the slider, don't take part in the
            // overlap check.
            if (e == extent.end()) continue;
            spans.push_back({p.X + e->second.first, p.X + e->second.second});
            EXPECT_GE(spans.back().first, 0) << p.Name;
            EXPECT_LE(spans.back().second, c.Width) << p.Name;
        }
        // Once sorted by left edge, comparing neighbours is enough to find an overlap. The
        // comparison is strict, so two areas sharing a pixel column count as meeting.
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); ++i)
            EXPECT_LT(spans[i - 1].second, spans[i].first) << "buttons " << i - 1 << " and " << i << " meet";
    }
}

TEST(GalleryControls, NumberMenuItemsAndArrows) {
    // 99 and 100 are the last two-digit and first three-digit menus, so the spacing changes
    // between them while the visible width stays at 300 - 26 = 274.
    for (auto [n, spacing] : {std::pair{99, 21}, {100, 22}}) {
        TStageBench b;
        TNumberMenu menu = b.Stage->MakeNumberMenu(n, false, 300);
        EXPECT_EQ(menu.ItemWd, spacing);
        EXPECT_EQ(menu.VisibleWd, 274);
        auto placed = PlacedIn(menu.Sprite);
        EXPECT_EQ(Named(placed, "mnBand")->X, 14);
        EXPECT_EQ((std::pair{Named(placed, "PREV")->X, Named(placed, "NEXT")->X}), (std::pair{4, 297}));
        // The numbers are nested one level down, in the band's own sprite, so PlacedIn has to run
        // a second time on it.
        auto* band = dynamic_cast<TFlashSprite*>(Named(placed, "mnBand")->Obj);
        ASSERT_NE(band, nullptr);
        auto items = PlacedIn(band);
        ASSERT_EQ(items.size(), static_cast<size_t>(n));
        EXPECT_EQ(items.back().Name, "mnItem" + std::to_string(n));
        // Items start at 0 within the band: the 99th stands at 98 x 21 = 2058, far beyond the 274
        // visible pixels.
        EXPECT_EQ(items.back().X, (n - 1) * spacing);
        EXPECT_EQ(items.back().Depth, n + 10);
        // Font sizes are kept in twips here. Building the menu changes the size of the movie font
        // that the frame shares, so code drawing with it afterwards must set its own.
        EXPECT_EQ(b.F.MovieFont->Size, 11 * 20) << "the items are set at 11";
    }
    TStageBench b;
    EXPECT_EQ(b.Stage->MakeNumberMenu(13, true, 300).ItemHt, 2) << "slim";
}

TEST(GalleryOptions, SettersAndDefaults) {
    TFlashFrame f;
    // These lie just outside the valid range on either side, and both end at style 2; 6, used
    // below, is the last valid one.
    for (int v : {7, -1}) {
        f.SetSWFStyleById(v);
        EXPECT_EQ(f.SWFStyleById(), 2);
    }
    f.SetSWFStyleById(6);
    EXPECT_EQ(f.SWFStyle, TSWFStyle::CSTHUMB_ONLY);
    // A negative rate is raised to 1, but zero is accepted and kept as it is.
    f.SetSWFPS(-5);
    EXPECT_EQ(f.SWFPS(), 1);
    f.SetSWFPS(0);
    EXPECT_EQ(f.SWFPS(), 0);
    f.ActionScript = {"keep();"};
    // A file that can't be read leaves the name empty and the script lines already loaded
    // untouched.
    f.SetActionFile("/nonexistent/framework.as");
    EXPECT_EQ(f.ActionFile(), "");
    EXPECT_EQ(f.ActionScript, std::vector<std::string>{"keep();"});
    EXPECT_EQ(f.FlashHeader.VCTRLSet, 511);
    EXPECT_EQ(f.FlashHeader.UseNumHeader, 6);
    EXPECT_EQ(f.FlashHeader.ImgCTRLSet, 3);
    f.FlashHeader.ImgNum = 4;
    // A null list must leave the picture count alone and not reset it to zero.
    f.SetPictureList(nullptr);
    EXPECT_EQ(f.FlashHeader.ImgNum, 4);
}

TEST(GalleryOptions, AssignSkipsCellsMenusAndNumberColours) {
    TFlashHeader a, b;
    // Each value given to b differs from the default, so a field copied by mistake would show up
    // in a. The title and photo width prove that Assign copies at all; the remaining fields must
    // keep a's defaults, such as a cell width of 130 and not 1.
    b.SWFTitle = "x";
    b.PhotoWd = 800;
    b.CellWd = 1;
    b.CellAutoAdjust = false;
    b.ColorNumMenu = 5;
    b.AlphaNumMenu = 6;
    b.MenuWd = 7;
    a.Assign(b);
    EXPECT_EQ(a.SWFTitle, "x");
    EXPECT_EQ(a.PhotoWd, 800);
    EXPECT_EQ(a.CellWd, 130);
    EXPECT_TRUE(a.CellAutoAdjust);
    EXPECT_EQ(a.ColorNumMenu, 0u);
    EXPECT_EQ(a.AlphaNumMenu, 255);
    EXPECT_EQ(a.MenuWd, 20);
}
