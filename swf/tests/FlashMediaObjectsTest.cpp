/*
 * Checks the media a movie can hold (shapes, bitmaps, sounds, fonts, texts and buttons) by the
 * tags they turn into. A typical test builds a small movie through its Add calls, has MovieTags
 * write it and split the result into tags, then compares codes and raw body bytes or reads a body
 * back with the matching tag class. Fixture helpers make the BMP, WAV and MP3 input as temporary
 * files. Expected numbers are mostly in twips, 20 to the pixel, while the calls take pixels unless
 * the movie was made with false as its last argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MovieTagWalk.h"
#include "SWFTestUtil.h"
#include "swf/FlashButton.h"
#include "swf/FlashImage.h"
#include "swf/FlashShape.h"
#include "swf/FlashSprite.h"
#include "swf/FlashSound.h"
#include "swf/FlashText.h"
#include "swf/tests/BmpFixtures.h"
#include "swf/tests/SoundFixtures.h"

namespace {
// The movie is built directly in the caller's variable, so objects that keep a pointer to it stay
// valid.
TFlashMovie PixelMovie() { return TFlashMovie(0, 0, 400, 300, 12, true); }

// Gives null when the record is of another class, and at() throws when the index is past the end.
// In these shapes index 0 holds the style change record, so the first edge is at 1.
template <class T>
T* RecordAt(TFlashShape& s, size_t i) {
    return dynamic_cast<T*>(s.Records().at(i).get());
}
}  // namespace

// ---------------------------------------------------------------- shapes

TEST(FlashShape, PenLinesInPixelsAndSplitting) {
    TFlashMovie m = PixelMovie();
    TFlashShape* s = m.AddShape();
    EXPECT_EQ(s->Edges().MoveTo(0, 0)->StateMoveTo, false);  // a new pen at (0,0) does not move
    s->Edges().LineTo(10, 0);
    auto* e = RecordAt<TSWFStraightEdgeRecord>(*s, 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->X, 200);
    // A line without length adds no record, which is why the next edge lands at index 2.
    EXPECT_EQ(s->Edges().LineDelta(0, 0), nullptr);
    // 5000 pixels are 100000 twips, but an edge record holds at most 17 signed bits, up to 65535.
    // The line is therefore split into two equal parts of 50000.
    s->Edges().LineDelta(5000, 0);
    EXPECT_EQ(RecordAt<TSWFStraightEdgeRecord>(*s, 2)->X, 50000);
    EXPECT_EQ(RecordAt<TSWFStraightEdgeRecord>(*s, 3)->X, 50000);
    // With RawValues the numbers are taken as twips: 70000 by 10 is split into two edges of 35000
    // by 5.
    s->Edges().RawValues = true;
    s->Edges().LineDelta(70000, 10);
    EXPECT_EQ(RecordAt<TSWFStraightEdgeRecord>(*s, 4)->X, 35000);
    EXPECT_EQ(RecordAt<TSWFStraightEdgeRecord>(*s, 4)->Y, 5);
    EXPECT_EQ(RecordAt<TSWFStraightEdgeRecord>(*s, 5)->Y, 5);
}

TEST(FlashShape, CurvesThatAreStraight) {
    struct {
        // Control offset, anchor offset measured from the control point, and the line expected.
        // The control point lies on the start, on the line or on the end, so the curve has no
        // bend: (5,0) then (5,0) becomes one line to (10,0).
        int cx, cy, ax, ay, x, y;
    } cases[] = {{0, 0, 5, 5, 5, 5}, {5, 0, 5, 0, 10, 0}, {0, 5, 0, 5, 0, 10}, {5, 5, 0, 0, 5, 5}};
    for (auto& c : cases) {
        TFlashShape s(nullptr);
        s.Edges().CurveDelta(c.cx, c.cy, c.ax, c.ay);
        auto* e = RecordAt<TSWFStraightEdgeRecord>(s, 1);
        // The type field is checked besides the class, so a curve record would not pass even if it
        // shared the class. Without a movie the shape does not scale, so 5 stays 5.
        ASSERT_TRUE(e && e->ShapeRecType == TSWFShapeRecord::StraightEdgeRec);
        EXPECT_EQ(e->X, c.x);
        EXPECT_EQ(e->Y, c.y);
    }
    TFlashShape s(nullptr);
    // The anchor is where the pen already stands, so no edge is added and the style change record
    // stays alone.
    s.Edges().CurveTo(3, 3, 0, 0);
    EXPECT_EQ(s.Records().size(), 1u);
}

TEST(FlashShape, CircleStarAndRoundRectFigures) {
    TFlashMovie m = PixelMovie();
    TFlashShape* c = m.AddCircle(100, 100, 50);
    // Centre 100 and radius 50 pixels reach from 50 to 150 pixels, which is 1000 to 3000 twips.
    // Drawing starts at the rightmost point, (3000, 2000).
    EXPECT_EQ(c->Bounds().XMin(), 1000);
    EXPECT_EQ(c->Bounds().YMax(), 3000);
    EXPECT_EQ(c->Edges().StartX, 3000);
    EXPECT_EQ(c->Edges().StartY, 2000);
    auto* first = RecordAt<TSWFCurvedEdgeRecord>(*c, 1);
    ASSERT_TRUE(first);
    // The first arc covers 45 degrees of a radius of 1000 twips. Its control point is 1000 *
    // tan(22.5) = 414 down from the start. The arc ends at (707, 707) from the centre, so the
    // anchor, counted from the control point, is 707 - 1000 = -293 across and 707 - 414 = 293
    // down.
    EXPECT_EQ(first->ControlX, 0);
    EXPECT_EQ(first->ControlY, 414);
    EXPECT_EQ(first->AnchorX, -293);
    EXPECT_EQ(first->AnchorY, 293);
    // Drawing the figure must leave the pen in pixel mode, or later calls on the same shape would
    // be read as twips.
    EXPECT_FALSE(c->Edges().RawValues);

    // The number of points is kept within 2 to 360, so asking for 1 gives 2 and 1000 gives 360.
    // With 5 points the shape has 1 + 10 + 1 = 12 records.
    for (auto [n, points] : {std::pair{1, 2}, {5, 5}, {1000, 360}}) {
        TFlashShape* s = m.AddStar(100, 100, 50, 20, n, false);
        // one style change, 2 lines per point, end record
        EXPECT_EQ(s->Records().size(), size_t(1 + 2 * points + 1)) << n;
    }
    // Two corners of radius 20 use up the whole height of 40, so no straight piece is left on the
    // left and right sides, and a side of length zero must not be written.
    TFlashShape* rr = m.AddRoundRect(0, 0, 100, 40, 20);
    int verticals = 0;
    for (auto& r : rr->Records())
        if (auto* e = dynamic_cast<TSWFStraightEdgeRecord*>(r.get()); e && r->ShapeRecType == 2 && e->X == 0)
            ++verticals;
    EXPECT_EQ(verticals, 0);
}

TEST(FlashShape, WritesShape2OrShape3AndWidensBoundsByLines) {
    TFlashMovie m = PixelMovie();
    TFlashShape* a = m.AddRectangle(0, 0, 100, 50);
    // The top byte is alpha. 0x80 is translucent and needs DefineShape3 (code 32), while the
    // opaque colour of the second shape fits DefineShape2 (code 22).
    a->SetSolidColor(0x800000FF);
    TFlashShape* b = m.AddRectangle(0, 0, 100, 50);
    b->SetSolidColor(0xFF00FF00);
    b->SetLineStyle(10, 0xFF000000);
    auto tags = MovieTags(m);
    ASSERT_GE(tags.size(), 3u);
    EXPECT_EQ(tags[0].Code, 32);
    EXPECT_EQ(tags[1].Code, 22);
    TMemoryStream ms(tags[1].Body);
    TBitsEngine be(&ms);
    TSWFDefineShape2 back;
    back.ReadFromStream(be);
    // The line is 10 pixels or 200 twips wide and half of it lies outside the path, so the
    // rectangle of 2000 by 1000 grows by 100 on each side.
    EXPECT_EQ(back.ShapeBounds.XMin(), -100);
    EXPECT_EQ(back.ShapeBounds.XMax(), 2100);
    EXPECT_EQ(back.ShapeBounds.YMax(), 1100);
    auto* fill = dynamic_cast<TSWFColorFill*>(back.FillStyles()[0].get());
    EXPECT_EQ(fill->Color.RGB(), 0x00FF00u);
}

TEST(FlashShape, BitmapFillStretchAndOrder) {
    TFlashMovie m = PixelMovie();
    m.SetVersion(8);
    TFlashShape* s = m.AddRectangle(10, 20, 210, 120);
    TFlashImage* img = m.AddImage();
    img->Width = 400;
    img->Height = 400;
    // Mode 1 stretches the image over the shape. The rectangle is 200 by 100 pixels, or 4000 by
    // 2000 twips, so one of the 400 image pixels covers 10 twips across and 5 down. The factors
    // are 16.16 fixed point, and the offset of 200 is the left edge at 10 pixels.
    TSWFImageFill* f = s->SetImageFill(img, 1);
    EXPECT_EQ(f->Matrix.ScaleX, 10 * 65536);
    EXPECT_EQ(f->Matrix.ScaleY, 5 * 65536);
    EXPECT_EQ(f->Matrix.TranslateX, 200);
    EXPECT_EQ(f->ImageID, img->GetCharacterId());
    // The image was added after the shape, so setting the fill has to move it forward: a fill
    // refers to the bitmap by id, and that id must be defined by then.
    EXPECT_LT(m.IndexOf(img), m.IndexOf(s));  // the bitmap is defined first
    TFlashShape* t = m.AddRectangle(0, 0, 10, 10);
    // Mode 0 with factors of 1 shows the image at its own size, where one image pixel is 20 twips.
    EXPECT_EQ(t->SetImageFill(img, 0, 1, 1)->Matrix.ScaleX, 20 * 65536);
}

// ---------------------------------------------------------------- bitmaps

TEST(FlashImage, BitField565PureGreenStaysPureGreen) {
    std::string path = soundfix::WriteTemp("green565.bmp", bmpfix::Bmp565(3, 2, 0x07E0));
    TFlashMovie m = PixelMovie();
    TFlashImage* img = m.AddImage(path);
    EXPECT_EQ(img->Format, 4);
    // Rows are filled up to a multiple of 4 bytes: 3 pixels of 2 bytes are 6, so a fourth pixel is
    // added.
    EXPECT_EQ(img->PaddedWidth, 4);
    auto tags = MovieTags(m);
    const TTagSlice* t = FindTag(tags, 20);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Body[2], 4);
    // The compressed pixels start after the id (2 bytes), format (1), width (2) and height (2).
    auto px = Inflate(t->Body.data() + 7, t->Body.size() - 7);
    ASSERT_EQ(px.size(), 2u * 4 * 2);  // two rows of 3 pixels and one padding pixel
    // Six-bit green 63 drops to five-bit 31, and 31 << 5 is 0x03E0, stored high byte first.
    EXPECT_EQ(px[0], 0x03);            // 0RRRRRGGGGGBBBBB: green 31, nothing else
    EXPECT_EQ(px[1], 0xE0);
    EXPECT_EQ(px[6], 0);
    EXPECT_EQ(px[7], 0);
}

TEST(FlashImage, PaletteTransparencyAndThirtyTwoBitInAMovie) {
    auto pal = bmpfix::Palette(256, 255);
    // A palette entry has four bytes and the fourth is used as alpha here, so this makes entry 7
    // transparent. The picture uses entries 7 and 1; the two zeros after them pad the row.
    pal[7 * 4 + 3] = 0;
    std::string path = soundfix::WriteTemp("pal8.bmp", bmpfix::Bmp(2, 1, 8, 0, pal, {7, 1, 0, 0}));
    TFlashMovie m = PixelMovie();
    TFlashImage* img = m.AddImage(path);
    EXPECT_TRUE(img->HasAlpha);
    // The bytes are blue, green, red and a fourth that is 0. Since no pixel of this picture has a
    // fourth byte other than 0, it is taken as opaque, and the output is FF 03 02 01 in the order
    // alpha, red, green, blue.
    std::string p32 = soundfix::WriteTemp("p32.bmp", bmpfix::Bmp(1, 1, 32, 0, {}, {1, 2, 3, 0}));
    m.AddImage(p32);
    auto tags = MovieTags(m);
    ASSERT_EQ(tags[0].Code, 36);
    EXPECT_EQ(tags[0].Body[2], 3);
    // A colour-mapped body has one more header byte, the table size, so the data starts at 8
    // instead of 7. The used entries keep their palette order and not the order of the pixels, and
    // the transparent one has its colour cleared as well.
    auto table = Inflate(tags[0].Body.data() + 8, tags[0].Body.size() - 8);
    // Entries renumbered: 1 -> 0, 7 -> 1 (transparent).
    EXPECT_EQ(ToHex(TBytes(table.begin(), table.begin() + 8)), "03 02 01 FF 00 00 00 00");
    ASSERT_EQ(tags[1].Code, 36);
    EXPECT_EQ(tags[1].Body[2], 5);
    EXPECT_EQ(ToHex(Inflate(tags[1].Body.data() + 7, tags[1].Body.size() - 7)), "FF 03 02 01");
}

TEST(FlashImage, JpegKeepsItsBytesAndUnknownFormatsAreRefused) {
    // A start marker, one frame header and an end marker are enough here. The header gives the
    // height (0, 2) before the width (0, 3), which is where the expected size of 3 by 2 comes
    // from.
    std::vector<uint8_t> jpg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 2, 0, 3, 1, 1, 0x11, 0, 0xFF, 0xD9};
    std::string path = soundfix::WriteTemp("tiny.JPEG", jpg);
    TFlashMovie m = PixelMovie();
    TFlashImage* img = m.AddImage(path);
    EXPECT_EQ(img->GetWidth(), 3);
    EXPECT_EQ(img->GetHeight(), 2);
    auto tags = MovieTags(m);
    ASSERT_EQ(tags[0].Code, 21);
    // After the two id bytes come an end marker and a start marker, then the file byte for byte
    // without re-encoding.
    EXPECT_EQ(ToHex(TBytes(tags[0].Body.begin() + 2, tags[0].Body.end())), ToHex(Concat({Hex("FF D9 FF D8"), jpg})));
    // These files do not exist, so the refusal rests on the extension alone and comes before any
    // reading. It covers the less usual JPEG extensions too.
    for (const char* name : {"a.png", "b.jpe", "c.jfif"}) {
        TFlashImage i(nullptr);
        try {
            i.LoadFromFile(name);
            ADD_FAILURE() << name;
        } catch (const EFlashImageError& e) {
            std::string ext = std::string(name).substr(2);
            for (auto& c : ext) c = char(std::toupper(c));
            EXPECT_EQ(std::string(e.what()), "Image format \"" + ext + "\" not supported!");
        }
    }
}

// ---------------------------------------------------------------- sounds

TEST(FlashSound, FortyEightKilohertzWaveIsResampledToASupportedRate) {
    auto wav = soundfix::PcmWave16(48000, 48000, [](uint32_t i) { return int(8000 * std::sin(i * 0.05)); });
    TFlashMovie m = PixelMovie();
    TFlashSound* s = m.AddSound(soundfix::WriteTemp("48k.wav", wav));
    ASSERT_TRUE(s);
    auto tags = MovieTags(m);
    const TTagSlice* t = FindTag(tags, 14);
    ASSERT_TRUE(t);
    // Format in the top four bits, then two bits for the rate, one for 16-bit and one for stereo.
    // The sample count follows in bytes 3 to 6, low byte first, and the data begins at 7.
    uint8_t flags = t->Body[2];
    EXPECT_EQ(flags >> 4, 1);        // ADPCM
    EXPECT_EQ((flags >> 2) & 3, 3);  // 44 kHz
    uint32_t count = t->Body[3] | (t->Body[4] << 8) | (t->Body[5] << 16) | (uint32_t(t->Body[6]) << 24);
    // One second of sound stays one second: 48000 samples at 48 kHz become 44100 at 44.1 kHz.
    EXPECT_EQ(count, 44100u);
    std::vector<uint8_t> data(t->Body.begin() + 7, t->Body.end());
    auto pcm = soundfix::DecodeSwfAdpcm(data, count, 1);
    // The decoded wave has the source's period stretched to the new rate.
    EXPECT_NEAR(pcm[1000], 8000 * std::sin(1000 * 48000.0 / 44100 * 0.05), 600);
}

TEST(FlashSound, Mp3AtUnsupportedRateIsNotEmbedded) {
    soundfix::TMp3Spec spec;
    spec.B2 = 0x94;  // 48 kHz
    TFlashMovie m = PixelMovie();
    std::string path = soundfix::WriteTemp("48k.mp3", soundfix::Mp3(spec));
    EXPECT_EQ(m.AddSound(path), nullptr);
    EXPECT_NE(m.MessageText().find(path + ": 48000 Hz MP3 cannot be embedded"), std::string::npos);
    // The refused sound must not use up an id, so the next character still gets 1.
    EXPECT_EQ(m.NextCharacterId(), 1);
    soundfix::TMp3Spec ok;
    ok.Id3v2 = 40;
    ok.Id3v1 = true;
    auto bytes = soundfix::Mp3(ok);
    TFlashSound* s = m.AddSound(soundfix::WriteTemp("44k.mp3", bytes));
    ASSERT_TRUE(s);
    auto tags = MovieTags(m);
    const TTagSlice* t = FindTag(tags, 14);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Body[2], 0x2F);  // MP3, 44 kHz, 16-bit, stereo
    // Id, flags, sample count and a two-byte seek value come before the frames. The 40 bytes of
    // the leading ID3 tag and the 128 of the trailing one are left out.
    EXPECT_EQ(t->Body.size(), 2 + 1 + 4 + 2 + (bytes.size() - 40 - 128));
}

TEST(FlashSound, MissingOrMalformedFilesGiveASoundWithoutData) {
    TFlashMovie m = PixelMovie();
    std::vector<uint8_t> bad = soundfix::Wave(soundfix::MsAdpcmFmt(1, 22050, 0, 100), std::vector<uint8_t>(300, 1));
    for (std::string path : {std::string("/nonexistent/x.wav"), soundfix::WriteTemp("bad0.wav", bad)}) {
        // Unlike an MP3 at an unsupported rate, an unreadable file still gives a sound object. Its
        // tag then consists of the 7 header bytes alone.
        TFlashSound* s = m.AddSound(path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->SampleCount, 0u);
    }
    auto tags = MovieTags(m);
    EXPECT_EQ(tags[0].Code, 14);
    EXPECT_EQ(tags[0].Body.size(), 7u);
}

TEST(FlashSound, Mp3StreamBlocksCarryFramesAndSeeks) {
    soundfix::TMp3Spec spec;
    spec.Frames = 30;
    TFlashSound s(nullptr, soundfix::WriteTemp("stream.mp3", soundfix::Mp3(spec)));
    TSWFSoundStreamHead2 head;
    s.FillStreamHead(head, 30);
    // At 30 frames a second one movie frame lasts 44100 / 30 = 1470 samples.
    EXPECT_EQ(head.StreamSoundSampleCount, 1470);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < 4; ++i) {
        TMemoryStream ms;
        TBitsEngine be(&ms);
        // The sound keeps its read position between calls, so blocks have to be written in frame
        // order.
        s.WriteStreamBlock(be);
        auto tags = SplitTags(ms.Bytes());
        ASSERT_EQ(tags.size(), 1u);
        auto& b = tags[0].Body;
        got.push_back({(b[0] | (b[1] << 8)) / 1152, int16_t(b[2] | (b[3] << 8))});
    }
    // An MP3 frame has 1152 samples, and a block takes as many as fit before the end of its movie
    // frame. The seek value is how far the movie is ahead: 1470 - 1152 = 318, then 636, then 954.
    // By the end of the fourth frame, at 5880 samples, five MP3 frames (5760) fit, so that block
    // carries two.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 0}, {1, 318}, {1, 636}, {2, 954}}));
}

// ---------------------------------------------------------------- fonts and texts

TEST(FlashFont, RegistrationOrderAndWideVersion) {
    TFlashMovie m = PixelMovie();
    TFlashFont* f = m.AddFont();
    EXPECT_TRUE(f->AddChar('b'));
    EXPECT_TRUE(f->AddChar('a'));
    // AddChar tells whether the character was new. The list is ordered by code and not by
    // registration, so 'a' comes first.
    EXPECT_FALSE(f->AddChar('b'));
    EXPECT_EQ(f->CharList()[0]->Code, 'a');
    EXPECT_EQ(m.Version(), 5);
    // This character does not fit a one-byte code, so the font switches to wide codes and raises
    // the movie from version 5 to 6.
    f->AddWideChars("あ");
    EXPECT_TRUE(f->HasWideCodes());
    EXPECT_EQ(m.Version(), 6);
}

TEST(FlashFont, DeviceFontForDynamicTextOnlyHasNoGlyphs) {
    TFlashMovie m = PixelMovie();
    TFlashFont* f = m.AddFont("Century Gothic", false, false, 12);
    m.AddDynamicText("v", "abc", 0xFF000000, f, {0, 0, 100, 20});
    auto tags = MovieTags(m);
    ASSERT_EQ(tags[0].Code, 48);
    EXPECT_EQ(tags[0].Body[2] & 0x10, 0x10);  // ANSI
    EXPECT_EQ(tags[0].Body[2] & 0x80, 0);     // no layout without codes
    // Id, flags and language fill bytes 0 to 3, so the name length is at 4 and the glyph count
    // starts right after the name.
    size_t nameLen = tags[0].Body[4];
    EXPECT_EQ(tags[0].Body[5 + nameLen], 0);  // no glyphs
}

TEST(FlashFont, KanjiGlyphDataBeyond64KiBGetWideOffsets) {
    TFlashMovie m = PixelMovie();
    m.SetVersion(8);
    TFlashFont* f = m.AddFont("Noto Sans CJK JP", true, false, 24);
    f->DeviceFont = false;
    // The 128 densest kanji of the face: their outlines pass 64 KiB together.
    TSystemFont face(MakeFontDescription("Noto Sans CJK JP", true, false, false, 0));
    std::vector<std::pair<size_t, char32_t>> dense;
    for (char32_t c = 0x4E00; c < 0x9FA0; ++c) dense.push_back({face.LoadGlyph(c).Steps.size(), c});
    // Sorting through reverse iterators puts the glyphs with the most steps first.
    std::sort(dense.rbegin(), dense.rend());
    std::u32string text;
    for (int i = 0; i < 128; ++i) text += dense[size_t(i)].second;
    m.AddTextW(CodePointsToUtf8(text), 0xFF000000, f, {0, 0, 400, 40});
    auto tags = MovieTags(m);
    const TTagSlice* t = FindTag(tags, 48);
    ASSERT_TRUE(t);
    EXPECT_GT(t->Body.size(), 65536u);
    // Flag for 32-bit glyph offsets: 16-bit ones could not reach past 65535 bytes.
    EXPECT_EQ(t->Body[2] & 0x08, 0x08);
    TMemoryStream ms(t->Body);
    TBitsEngine be(&ms);
    TSWFDefineFont2 back;
    back.ReadFromStream(be);
    ASSERT_EQ(back.CodeTable.size(), 128u);
    // The text is in order of density, but the code table must ascend, so its last entry is the
    // highest code.
    EXPECT_EQ(back.CodeTable.back(), uint16_t(*std::max_element(text.begin(), text.end())));
    EXPECT_GT(back.GlyphShapeTable[127].size(), 10u);  // the last glyph is found whole
}

TEST(FlashText, StaticJapaneseTextWithEmbeddedGlyphs) {
    TFlashMovie m = PixelMovie();
    m.SetVersion(8);
    TFlashFont* f = m.AddFont("ＭＳ ゴシック", false, false, 12);
    TFlashText* t = m.AddTextW("日本", 0xFF0000FF, f, {0, 0, 200, 30});
    // Embeds the glyphs, so the text becomes a DefineText (code 11) that refers to them by index
    // into the font.
    t->SetUseOutlines(true);
    auto tags = MovieTags(m);
    const TTagSlice* font = FindTag(tags, 48);
    const TTagSlice* text = FindTag(tags, 11);
    ASSERT_TRUE(font && text);
    TMemoryStream ms(font->Body);
    TBitsEngine be(&ms);
    TSWFDefineFont2 back;
    back.ReadFromStream(be);
    EXPECT_EQ(back.CodeTable, (std::vector<uint16_t>{0x65E5, 0x672C}));
    EXPECT_GT(back.GlyphShapeTable[0].size(), 5u);
    TMemoryStream ts(text->Body);
    TBitsEngine tb(&ts);
    TSWFDefineText dt;
    dt.ReadFromStream(tb);
    ASSERT_EQ(dt.TextRecords.size(), 1u);
    ASSERT_EQ(dt.TextRecords[0].GlyphEntries.size(), 2u);
    EXPECT_EQ(dt.TextRecords[0].GlyphEntries[1].GlyphIndex, 1);
    // 12 pixels make 240 twips.
    EXPECT_EQ(dt.TextRecords[0].TextHeight(), 240);
}

TEST(FlashText, HtmlJapaneseEditTextIsUtf8AndPlainTextOnAWideFontStays) {
    TFlashMovie m = PixelMovie();
    m.SetVersion(8);
    TFlashFont* f = m.AddFont("ＭＳ ゴシック", true, true, 12);
    TFlashText* html = m.AddDynamicTextW("info", "写真", 0xFF000000, f, {0, 0, 200, 30});
    html->SetHTML(true);
    m.AddDynamicText("memo", "plain", 0xFF000000, f, {0, 0, 200, 30});
    auto tags = MovieTags(m);
    std::vector<std::string> texts;
    for (auto& t : tags) {
        if (t.Code != 37) continue;
        TMemoryStream ms(t.Body);
        TBitsEngine be(&ms);
        TSWFDefineEditText e;
        e.ReadFromStream(be);
        texts.push_back(e.InitialText);
    }
    ASSERT_EQ(texts.size(), 2u);
    // Bold and italic come from the font's two flags and turn into tags inside the font element;
    // without HTML, the second text gets no markup from the same font.
    EXPECT_EQ(texts[0], "<font face=\"ＭＳ ゴシック\"><b><i>写真</i></b></font>");
    EXPECT_EQ(texts[1], "plain");
}

TEST(FlashText, PointTextBoundsByAlignment) {
    TFlashMovie m(0, 0, 400, 300, 12, false);
    TFlashFont* f = m.AddFont("DejaVu Sans", false, false, 240);
    // Alignment 1 ends the text at x = 1000 and 2 centres it there. The second number merely picks
    // the expected formula below.
    for (auto [align, left] : {std::pair<uint8_t, int>{1, -1}, {2, -2}}) {
        TFlashText* t = m.AddTextWAt("ab", 0xFF000000, f, 1000, 0, align);
        int32_t w = 0, h = 0;
        f->GetTextExtentW("ab", w, h);
        auto tags = MovieTags(m);
        // Takes the last tag before the end tag, which is the text added in this pass.
        TMemoryStream ms(tags.back().Code == 0 ? tags[tags.size() - 2].Body : tags.back().Body);
        TBitsEngine be(&ms);
        TSWFDefineText dt;
        dt.ReadFromStream(be);
        EXPECT_EQ(dt.TextBounds.XMin(), left == -1 ? 1000 - w : 1000 - w / 2) << int(align);
        EXPECT_EQ(dt.TextBounds.XMax() - dt.TextBounds.XMin(), w);
        (void)t;
    }
}

// ---------------------------------------------------------------- buttons

TEST(FlashButton, RecordsConditionsAndSounds) {
    TFlashMovie m = PixelMovie();
    TFlashShape* s = m.AddRectangle(0, 0, 10, 10);
    TFlashButton* b = m.AddButton();
    b->AddRecord(s, TSWFButtonRecord::StateUp | TSWFButtonRecord::StateOver, 1);
    b->AddRecord(s, TSWFButtonRecord::StateHitTest, 2);
    TFlashActionScript& r = b->ReleaseActions();
    EXPECT_EQ(&b->ReleaseActions(), &r);
    r.Stop();
    auto tags = MovieTags(m);
    ASSERT_EQ(tags[1].Code, 34);
    EXPECT_EQ(FindTag(tags, 17), nullptr);  // no sound slot in use
    auto& body = tags[1].Body;
    EXPECT_EQ(body[2], 0);     // not a menu
    EXPECT_EQ(body[5], 0x03);  // up and over
    // release alone: condition bytes 08 00, then Stop and the end byte
    EXPECT_EQ(ToHex(TBytes(body.end() - 6, body.end())), "00 00 08 00 07 00");
    // The offset is counted from its own field at byte 3, so 3 + offset is where the first
    // condition record starts.
    uint16_t offset = body[3] | (body[4] << 8);
    EXPECT_EQ(size_t(3 + offset), body.size() - 6);

    // The slot is filled after the first save; the next save must then include a DefineButtonSound
    // (code 17).
    b->IdleToOverUpSound().SoundId = 9;
    tags = MovieTags(m);
    const TTagSlice* snd = FindTag(tags, 17);
    ASSERT_TRUE(snd);
    // Button id 2, then four slots. An empty slot is a zero id of two bytes, while the used one
    // has id 9 and a byte of sound flags.
    EXPECT_EQ(ToHex(snd->Body), "02 00 00 00 09 00 00 00 00 00 00");
}

TEST(ButtonTags, ConditionBitsInSwfOrder) {
    struct {
        int bit;
        uint8_t key;
        const char* bytes;
    } cases[] = {{3, 0, "08 00"},   {8, 0, "00 01"}, {4, 0, "20 00"}, {5, 0, "10 00"},
                 {-1, 13, "00 1A"}, {0, 0, "01 00"}, {7, 0, "80 00"}, {6, 0, "40 00"}};
    for (auto& c : cases) {
        TSWFDefineButton2 b;
        auto ca = std::make_unique<TSWFButtonCondAction>();
        ca->Conditions = c.bit >= 0 ? uint16_t(1 << c.bit) : 0;
        ca->KeyCode = c.key;
        b.CondActions.push_back(std::move(ca));
        TBytes w = Written(b);
        // The last byte ends the actions, so the two before it are the conditions.
        EXPECT_EQ(ToHex(TBytes(w.end() - 3, w.end() - 1)), c.bytes) << c.bit;
        TMemoryStream ms(TBytes(w.begin() + 2, w.end()));
        TBitsEngine be(&ms);
        TSWFDefineButton2 back;
        back.ReadFromStream(be);
        ASSERT_EQ(back.CondActions.size(), 1u);
        EXPECT_EQ(back.CondActions[0]->Conditions, b.CondActions[0]->Conditions);
        EXPECT_EQ(back.CondActions[0]->KeyCode, c.key);
    }
}

TEST(ButtonTags, TwoConditionRecordsCarryTheFirstLength) {
    TSWFDefineButton2 b;
    for (int bit : {3, 0}) {
        auto ca = std::make_unique<TSWFButtonCondAction>();
        ca->Conditions = uint16_t(1 << bit);
        b.CondActions.push_back(std::move(ca));
    }
    TBytes w = Written(b);
    // id, flags, offset, end of records, then the first record: size 5
    EXPECT_EQ(ToHex(TBytes(w.begin() + 2, w.end())), "00 00 00 03 00 00 05 00 08 00 00 00 00 01 00 00");
}

TEST(FlashSound, MovieAndSpriteStreamSoundsWriteOneBlockPerFrame) {
    soundfix::TMp3Spec spec;
    spec.Frames = 40;
    std::string path = soundfix::WriteTemp("movie-stream.mp3", soundfix::Mp3(spec));
    TFlashMovie m(0, 0, 100, 100, 30, true);
    m.StreamSound().LoadFromFile(path);
    TFlashSprite* sprite = m.AddSprite();
    sprite->StreamSound().LoadFromFile(path);
    sprite->StreamSoundOn = true;
    sprite->ShowFrame(2);
    m.ShowFrame(3);
    auto tags = MovieTags(m);
    ASSERT_GE(tags.size(), 2u);
    EXPECT_EQ(tags[0].Code, 45);
    EXPECT_EQ(tags[0].Body[2] | (tags[0].Body[3] << 8), 1470);
    int blocks = 0;
    for (auto& t : tags) blocks += t.Code == 19;
    EXPECT_EQ(blocks, 3);
    const TTagSlice* sp = FindTag(tags, 39);
    ASSERT_TRUE(sp);
    // The sprite's own tags start after its id and frame count, two bytes each. Its blocks are
    // nested there, so they do not add to the movie's count of 3.
    auto inner = SplitTags(std::vector<uint8_t>(sp->Body.begin() + 4, sp->Body.end()));
    int spriteBlocks = 0;
    for (auto& t : inner) spriteBlocks += t.Code == 19;
    EXPECT_EQ(inner[0].Code, 45);
    EXPECT_EQ(spriteBlocks, 2);
}

TEST(FlashSound, WaveFormatsAsWritten) {
    struct {
        const char* name;
        std::vector<uint8_t> file;
        int adpcmBits;
        uint8_t flags;  // format, rate, 16-bit, stereo
        size_t dataBytes;
    } cases[] = {
        {"8-bit 22 kHz mono to ADPCM", soundfix::Wave(soundfix::PcmFmt(1, 22050, 8), std::vector<uint8_t>(1000, 0x80)),
         4, 0x1A, (2 + 22 + 999 * 4 + 7) / 8},
        {"16-bit 11 kHz stereo raw",
         soundfix::PcmWave16(
             11025, 10, [](uint32_t i) { return int(i); }, 2),
         0, 0x07, 40},
        {"16-bit 44 kHz mono 2-bit", soundfix::PcmWave16(44100, 100, [](uint32_t) { return 5; }), 2, 0x1E,
         (2 + 22 + 99 * 2 + 7) / 8},
    };
    for (auto& c : cases) {
        TFlashMovie m = PixelMovie();
        TFlashSound* s = m.AddSound(soundfix::WriteTemp("fmt.wav", c.file));
        ASSERT_TRUE(s) << c.name;
        s->SetADPCMBits(c.adpcmBits);
        auto tags = MovieTags(m);
        const TTagSlice* t = FindTag(tags, 14);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->Body[2], c.flags) << c.name;
        EXPECT_EQ(t->Body.size() - 7, c.dataBytes) << c.name;
    }
}

TEST(WaveReader, PcmBlocksNearTheEndFillWithZerosOrLoop) {
    auto wav = soundfix::PcmWave16(11025, 4, [](uint32_t i) { return int(i + 1); });
    for (bool loop : {false, true}) {
        TWaveReader r(soundfix::WriteTemp("blk.wav", wav));
        TMemoryStream ms;
        TBitsEngine be(&ms);
        r.WritePCMBlock(be, 6, loop, 0);
        // The reader goes on where the first call stopped. Six bytes are three samples, so one
        // sample is left for this block, and the rest is filled from the start of the sound or
        // with zeros.
        r.WritePCMBlock(be, 6, loop, 0);
        EXPECT_EQ(ToHex(ms.Bytes()),
                  loop ? "01 00 02 00 03 00 04 00 01 00 02 00" : "01 00 02 00 03 00 04 00 00 00 00 00")
            << loop;
    }
}
