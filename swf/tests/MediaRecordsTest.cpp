/*
 * Pins the byte layout of sound, bitmap, font and text tags, and tests rules that span several
 * fields. The three table functions return rows made of a name, a callable that builds a filled
 * tag, and the exact bytes expected, header included; MediaTagVectors joins them with the other
 * groups, and parameterised tests write, read and copy every row. The TEST cases build their own
 * objects and look at single bytes, flags or reported problems. Several rely on Written changing
 * flags on the object it writes, so their checks must follow that call.
 */
#include <gtest/gtest.h>

#include "MediaTagVectors.h"
#include "swf/BitmapTags.h"
#include "swf/FontTextRecords.h"
#include "swf/SoundTags.h"
#include "swf/SWFReader.h"
#include "swf/ShapeRecords.h"

namespace {
// The fill callable is captured by value and runs on a new T at each Make call, so a test that
// alters its tag can't affect the next one. The hex is decoded once, when the row is built.
template <class T, class F>
TTagVector Row(const char* name, F fill, const char* hex) {
    return {name,
            [fill] {
                auto t = std::make_unique<T>();
                fill(*t);
                return std::unique_ptr<TSWFObject>(std::move(t));
            },
            Hex(hex)};
}

void SetData(TSWFDataObject& t, const TBytes& b) { t.AppendData(b.data(), b.size()); }
}  // namespace

std::vector<TTagVector> SoundTagVectors() {
    return {
        Row<TSWFDefineSound>(
            "DefineSoundMP3",
            [](TSWFDefineSound& t) {
                t.SoundId = 1;
                // Format 2 adds two bytes between the sample count and the data, the 00 00 before
                // FF FB; the ADPCM row has none. The packed byte 2F is format 2 in the top four
                // bits, rate 3 in the next two, then size and type.
                t.SoundFormat = 2;
                t.SoundRate = 3;
                t.SoundSize = t.SoundType = true;
                t.SampleCount = 44100;
                SetData(t, Hex("FF FB"));
            },
            "8B 03 01 00 2F 44 AC 00 00 00 00 FF FB"),
        Row<TSWFDefineSound>(
            "DefineSoundADPCM",
            [](TSWFDefineSound& t) {
                t.SoundId = 2;
                t.SoundFormat = 1;
                t.SoundRate = 2;
                t.SoundSize = true;
                t.SampleCount = 100;
                SetData(t, Hex("AA"));
            },
            "88 03 02 00 1A 64 00 00 00 AA"),
        Row<TSWFStartSound>(
            "StartSoundLoops",
            [](TSWFStartSound& t) {
                t.SoundId = 5;
                // The setter is enough to raise the loop flag, the 04 after the id; 03 00 is the
                // count.
                t.SetLoopCount(3);
            },
            "C5 03 05 00 04 03 00"),
        Row<TSWFStartSound>(
            "StartSoundEnvelope",
            [](TSWFStartSound& t) {
                t.SoundId = 1;
                // Gives flag 08, a one-byte count of 1, four bytes of position and two per level,
                // 32768 going out as 00 80. With no points the flag would be dropped on writing.
                t.HasEnvelope = true;
                t.Envelopes.push_back({0, 32768, 0});
            },
            "CC 03 01 00 08 01 00 00 00 00 00 80 00 00"),
        Row<TSWFStartSound2>(
            "StartSound2", [](TSWFStartSound2& t) { t.SoundClassName = "snd"; }, "45 16 73 6E 64 00 00"),
        Row<TSWFSoundStreamHead2>(
            "StreamHead2MP3",
            [](TSWFSoundStreamHead2& t) {
                t.PlaybackSoundRate = 3;
                t.PlaybackSoundSize = t.PlaybackSoundType = true;
                t.StreamSoundCompression = 2;
                t.StreamSoundRate = 3;
                t.StreamSoundSize = t.StreamSoundType = true;
                // 1470 is 0x05BE, hence BE 05. Compression 2 adds the two bytes after it, which
                // the raw header in the next row lacks.
                t.StreamSoundSampleCount = 1470;
            },
            "46 0B 0F 2F BE 05 00 00"),
        Row<TSWFSoundStreamHead>(
            "StreamHeadRaw",
            [](TSWFSoundStreamHead& t) {
                t.PlaybackSoundRate = 3;
                t.PlaybackSoundSize = true;
                t.StreamSoundRate = 3;
                t.StreamSoundSize = true;
                t.StreamSoundSampleCount = 256;
            },
            "84 04 0E 0E 00 01"),
        Row<TSWFSoundStreamBlock>(
            "StreamBlockRaw", [](TSWFSoundStreamBlock& t) { SetData(t, Hex("01 02 03")); },
            "FF 04 03 00 00 00 01 02 03"),
    };
}

std::vector<TTagVector> BitmapTagVectors() {
    return {
        Row<TSWFDefineBitsJPEG2>(
            "JPEG2CompleteFile",
            [](TSWFDefineBitsJPEG2& t) {
                t.CharacterId = 1;
                // Data that already starts with FF D8 is kept whole and gets FF D9 FF D8 in front:
                // 2 + 4 + 5 = 11 body bytes, the 0B in the low six bits of 4B.
                SetData(t, Hex("FF D8 01 FF D9"));
            },
            "4B 05 01 00 FF D9 FF D8 FF D8 01 FF D9"),
        Row<TSWFDefineBitsJPEG2>(
            "JPEG2WithoutStart",
            [](TSWFDefineBitsJPEG2& t) {
                t.CharacterId = 1;
                // Without a leading FF D8 the data is wrapped in FF D8 and FF D9 instead, so the
                // body is 2 + 2 + 2 + 2 = 8 bytes.
                SetData(t, Hex("01 02"));
            },
            "48 05 01 00 FF D8 01 02 FF D9"),
        Row<TSWFDefineBitsJPEG3>(
            "JPEG3WithAlpha",
            [](TSWFDefineBitsJPEG3& t) {
                t.CharacterId = 2;
                // The four-byte length after the id counts the added prefix too, 4 + 5 = 9,
                // because it marks where the alpha bytes begin.
                SetData(t, Hex("FF D8 01 FF D9"));
                auto a = Hex("78 9C");
                t.AlphaData().Write(a.data(), a.size());
                t.SetAlphaDataSize(2);
            },
            "D1 08 02 00 09 00 00 00 FF D9 FF D8 FF D8 01 FF D9 78 9C"),
        Row<TSWFDefineBitsJPEG3>(
            "JPEG3WithoutAlpha",
            [](TSWFDefineBitsJPEG3& t) {
                t.CharacterId = 2;
                SetData(t, Hex("FF D8 FF D9"));
            },
            "CE 08 02 00 08 00 00 00 FF D9 FF D8 FF D8 FF D9"),
        Row<TSWFDefineBitsLossless>(
            "LosslessPalette",
            [](TSWFDefineBitsLossless& t) {
                // The header is the long form, 3F 05 and a four-byte length, although 11 bytes
                // would fit the short form, which holds lengths up to 62.
                t.CharacterId = 3;
                t.BitmapFormat = 3;
                t.BitmapWidth = 2;
                t.BitmapHeight = 1;
                // Format 3 puts this byte between the height and the data; format 5 in the next
                // row goes straight on to the data.
                t.BitmapColorTableSize = 1;
                SetData(t, Hex("78 9C 01"));
            },
            "3F 05 0B 00 00 00 03 00 03 02 00 01 00 01 78 9C 01"),
        Row<TSWFDefineBitsLossless2>(
            "Lossless2NoTableByte",
            [](TSWFDefineBitsLossless2& t) {
                t.CharacterId = 4;
                t.BitmapFormat = 5;
                t.BitmapWidth = 1;
                t.BitmapHeight = 1;
                SetData(t, Hex("78 9C 01"));
            },
            "3F 09 0A 00 00 00 04 00 05 01 00 01 00 78 9C 01"),
    };
}

std::vector<TTagVector> FontTagVectors() {
    return {
        Row<TSWFDefineFont>(
            "DefineFontOneGlyph",
            [](TSWFDefineFont& t) {
                t.FontId = 1;
                // An empty glyph still takes two bytes, 10 00: one fill bit and no line bits, then
                // the end record and padding. Its offset is 2 because offsets count from the start
                // of the table, here a single two-byte entry.
                t.GlyphShapeTable.Add();
            },
            "86 02 01 00 02 00 10 00"),
        Row<TSWFDefineFont2>(
            "Font2NoCodes",
            [](TSWFDefineFont2& t) {
                t.FontId = 1;
                t.FontName = "Arial";
            },
            "0E 0C 01 00 10 00 05 41 72 69 61 6C 00 00 02 00"),
        Row<TSWFDefineFont2>(
            "Font2LayoutOneGlyph",
            [](TSWFDefineFont2& t) {
                t.FontId = 1;
                t.FontName = "A";
                t.FontFlagsANSI = t.FontFlagsHasLayout = true;
                t.CodeTable = {0x41};
                // Two two-byte table entries put the glyph at offset 4, and its two bytes put the
                // code table at 6.
                t.GlyphShapeTable.Add();
                t.FontAscent = 900;
                t.FontDescent = 124;
                t.FontAdvanceTable = {500};
                t.FontBoundsTable.resize(1);
            },
            "1A 0C 01 00 90 00 01 41 01 00 04 00 06 00 10 00 41 84 03 7C 00 00 00 F4 01 00 00 00"),
        Row<TSWFDefineFont2>(
            "Font2GlyphGetsFillStyle1",
            [](TSWFDefineFont2& t) {
                t.FontId = 1;
                t.FontName = "B";
                t.FontFlagsANSI = true;
                t.CodeTable = {0x42};
                auto sc = std::make_unique<TSWFStyleChangeRecord>();
                // Only a move is set, yet the written record also selects fill style 1: 34 4B 00
                // holds the flags, the two-bit deltas 1 and 1, the fill bit and the end record.
                // The glyph is four bytes long, so the codes start at 4 + 4 = 8.
                sc->SetMoveTo(1, 1);
                t.GlyphShapeTable.Add().push_back(std::move(sc));
            },
            "11 0C 01 00 10 00 01 42 01 00 04 00 08 00 10 34 4B 00 42"),
        Row<TSWFDefineFontInfo>(
            "FontInfo",
            [](TSWFDefineFontInfo& t) {
                t.FontId = 1;
                t.FontName = "Ab";
                t.FontFlagsANSI = t.FontFlagsBold = true;
                t.CodeTable = {0x41, 0x62};
            },
            "48 03 01 00 02 41 62 0A 41 62"),
        Row<TSWFDefineFontInfo2>(
            "FontInfo2",
            [](TSWFDefineFontInfo2& t) {
                t.FontId = 1;
                t.FontName = "Ab";
                t.LanguageCode = 2;
                // Codes take two bytes each here and the flags byte is 01, though the fill sets no
                // wide flag; FontInfo above writes one byte per code.
                t.CodeTable = {0x41, 0x62};
            },
            "8B 0F 01 00 02 41 62 01 02 41 00 62 00"),
        Row<TSWFDefineFontAlignZones>(
            "AlignZones",
            [](TSWFDefineFontAlignZones& t) {
                t.FontId = 1;
                t.CSMTableHint = 1;
                auto& z = t.ZoneTable.Add();
                z.ZoneData = {{0x1234, 0x5678}, {1, 2}};
                z.ZoneMaskY = true;
                // This zone has no data, so it is a count of 00 and the mask 40. The first one is
                // a count of 02, four two-byte values and the mask 80.
                t.ZoneTable.Add().ZoneMaskX = true;
            },
            "4F 12 01 00 40 02 34 12 78 56 01 00 02 00 80 00 40"),
        Row<TSWFDefineFontName>(
            "FontName",
            [](TSWFDefineFontName& t) {
                t.FontId = 1;
                t.FontName = "N";
                t.FontCopyright = "C";
            },
            "06 16 01 00 4E 00 43 00"),
        Row<TSWFDefineText>(
            "DefineTextOneRecord",
            [](TSWFDefineText& t) {
                t.CharacterId = 2;
                t.GlyphBits = 1;
                t.AdvanceBits = 8;
                TSWFTextRecord r;
                r.SetFontId(1);
                // Red is the lowest byte of the argument, so 0x0000FF goes out as FF 00 00.
                r.TextColor().SetRGB(0x0000FF);
                r.SetYOffset(180);
                r.SetTextHeight(240);
                // An entry takes GlyphBits + AdvanceBits = 9 bits: 0 01111000 for 120 and 1
                // 11111011 for -5 pack into 3C 7E C0 with six bits of padding.
                r.GlyphEntries = {{0, 120}, {1, -5}};
                t.TextRecords.push_back(r);
            },
            "D5 02 02 00 00 00 01 08 8E 01 00 FF 00 00 B4 00 F0 00 02 3C 7E C0 00"),
        Row<TSWFDefineText2>(
            "DefineText2ColourOnly",
            [](TSWFDefineText2& t) {
                t.CharacterId = 3;
                TSWFTextRecord r;
                // Alpha is the top byte, which gives FF 00 00 80. With just a colour set, the
                // record's flags byte is 84.
                r.TextColor().SetRGBA(0x800000FF);
                t.TextRecords.push_back(r);
            },
            "4D 08 03 00 00 00 00 00 84 FF 00 00 80 00 00"),
        Row<TSWFDefineEditText>(
            "EditTextJapaneseHTML",
            [](TSWFDefineEditText& t) {
                t.CharacterId = 4;
                t.SWFVersion = 8;
                // These become 89 02: text 80, read-only 08 and font 01, then HTML 02 in the
                // second byte.
                t.HasText = t.ReadOnly = t.HasFont = t.HTML = true;
                t.FontId = 1;
                t.FontHeight = 240;
                t.VariableName = "v";
                t.InitialText = "<p>日本</p>";
            },
            "59 09 04 00 00 89 02 01 00 F0 00 76 00 3C 70 3E E6 97 A5 E6 9C AC 3C 2F 70 3E 00"),
        Row<TSWFDefineEditText>(
            "EditTextPlainText",
            [](TSWFDefineEditText& t) {
                t.CharacterId = 5;
                t.HasText = true;
                t.VariableName = "v";
                t.InitialText = "ab";
            },
            "4A 09 05 00 00 80 00 76 00 61 62 00"),
        Row<TSWFCSMTextSettings>(
            "CSMTextSettings",
            [](TSWFCSMTextSettings& t) {
                t.TextId = 1;
                t.UseFlashType = 1;
                // The byte 50 is UseFlashType 1 shifted left by six (40) plus GridFit 2 shifted
                // left by three (10).
                t.GridFit = 2;
                t.Sharpness = 1.0f;
            },
            "8C 12 01 00 50 00 00 00 00 00 00 80 3F 00"),
    };
}

namespace {
// A glyph of k long straight edges (about 5 bytes each).
void BigGlyph(TSWFShapeRecordList& g, int k) {
    auto sc = std::make_unique<TSWFStyleChangeRecord>();
    sc->SetMoveTo(0, 0);
    sc->SetFill1Id(1);
    g.push_back(std::move(sc));
    // Both deltas are non-zero and need 16 signed bits, so an edge takes 1 + 1 + 4 + 1 + 32 = 39
    // bits.
    for (int i = 0; i < k; ++i) g.push_back(std::make_unique<TSWFStraightEdgeRecord>(30000 - i, -30000 + i));
}

// The flags follow the two-byte id, so they sit at 2 + 2 = 4 after a short header and at 6 + 2 = 8
// after a long one.
uint8_t Font2Flags(const TBytes& tag) { return tag[(tag[0] & 0x3F) == 0x3F ? 8 : 4]; }
}  // namespace

TEST(FontRecords, WideOffsetsByCodeCountAndByGlyphDataSize) {
    struct {
        int codes, edgesPerGlyph;
        bool wide;
    } cases[] = {{128, 1, false}, {129, 1, true}, {100, 80, false}, {100, 200, true}, {2, 8000, true}};
    // 128 and 129 codes bracket the limit on the count while the glyph data stays small. The other
    // cases vary the size around what a 16-bit offset can reach, 65535: 100 glyphs of 80 edges
    // make about 39000 bytes, 100 of 200 about 97500, and 2 of 8000 about 78000.
    for (auto& c : cases) {
        TSWFDefineFont2 f;
        f.FontId = 1;
        for (int i = 0; i < c.codes; ++i) {
            f.CodeTable.push_back(uint16_t(0x4E00 + i));
            BigGlyph(f.GlyphShapeTable.Add(), c.edgesPerGlyph);
        }
        f.FontFlagsWideCodes = true;
        TBytes bytes = Written(f);
        EXPECT_EQ((Font2Flags(bytes) & 0x08) != 0, c.wide) << c.codes << " codes, " << c.edgesPerGlyph << " edges";
        // Read back: every glyph is found again at its offset.
        TMemoryStream ms(bytes);
        // ReadFromStream starts at the tag body, so the six bytes of the long header are skipped.
        // Each case is big enough to have one.
        ms.SetPosition(6);
        TBitsEngine be(&ms);
        TSWFDefineFont2 back;
        back.ReadFromStream(be);
        ASSERT_EQ(back.GlyphShapeTable.size(), size_t(c.codes));
        // The last glyph has the highest glyph offset, so it would show a table read at the wrong
        // width. One record more comes back than the k + 1 that BigGlyph stores.
        EXPECT_EQ(back.GlyphShapeTable[size_t(c.codes - 1)].size(), size_t(c.edgesPerGlyph + 2));
        EXPECT_EQ(back.CodeTable.back(), 0x4E00 + c.codes - 1);
    }
}

TEST(FontRecords, NameLengthIsOfItsUtf8Bytes) {
    for (uint8_t v : {5, 6}) {
        TSWFDefineFont2 f;
        f.SWFVersion = v;
        f.FontName = "Century Gothic";
        // Index 6 is the name length: two header bytes, two of id, one of flags and one of
        // language come first. This holds while the body is short enough for the short header.
        EXPECT_EQ(Written(f)[6], 14);
        f.FontName = "ＭＳ ゴシック";
        // Six full-width characters of three bytes each and one plain space: 18 + 1 = 19, for both
        // versions.
        EXPECT_EQ(Written(f)[6], 19);
    }
}

TEST(FontRecords, EditTextFontClassOnlyAboveVersion8) {
    TSWFDefineEditText t;
    t.FontClass = "F";
    t.SWFVersion = 8;
    // Called for its effect on the object: writing recomputes HasFontClass from FontClass and
    // SWFVersion.
    Written(t);
    EXPECT_FALSE(t.HasFontClass);
    EXPECT_EQ(t.MinVersion(), 4);
    t.SWFVersion = 9;
    Written(t);
    EXPECT_TRUE(t.HasFontClass);
    EXPECT_EQ(t.MinVersion(), 9);
    t.FontClass.clear();
    Written(t);
    EXPECT_FALSE(t.HasFontClass);
    t.AutoSize = true;
    EXPECT_EQ(t.MinVersion(), 6);
}

TEST(SoundRecords, EnvelopeFlagNeedsPoints) {
    TSWFStartSound s;
    s.HasEnvelope = true;
    // Length 3 is just the id and a zero flags byte; writing also clears the flag on the object
    // itself.
    EXPECT_EQ(ToHex(Written(s)), "C3 03 00 00 00");
    EXPECT_FALSE(s.HasEnvelope);
    // Zero counts as no in point, so the flag stays off.
    s.SetInPoint(0);
    EXPECT_FALSE(s.HasInPoint());
    s.SetOutPoint(7);
    EXPECT_TRUE(s.HasOutPoint());
}

TEST(FontRecords, EditTextWritesWideTextFirstAndAssignKeepsItsOwn) {
    TSWFDefineEditText t;
    t.HasText = true;
    t.InitialText = "x";
    t.WideInitialText = "ab";
    TBytes b = Written(t);
    // The text is the last field, so the tail of the tag shows which string was written; the wide
    // one wins over "x".
    EXPECT_EQ(ToHex(TBytes(b.end() - 3, b.end())), "61 62 00");
    TSWFDefineEditText copy;
    copy.Assign(t);
    b = Written(copy);
    // Assign does not bring WideInitialText across, so the copy falls back to InitialText, "x".
    EXPECT_EQ(ToHex(TBytes(b.end() - 2, b.end())), "78 00");
}

TEST(MediaReferences, DefinitionOrderSeesBitmapFillsFontsAndButtonRecords) {
    TSWFObjectList tags;
    auto shape = std::make_unique<TSWFDefineShape3>();
    shape->ShapeId = 2;
    auto fill = std::make_unique<TSWFImageFill>();
    fill->ImageID = 1;
    shape->FillStyles().push_back(std::move(fill));
    // The shape goes in before the bitmap it fills with, which makes character 1 a use before its
    // definition.
    tags.push_back(std::move(shape));
    auto bits = std::make_unique<TSWFDefineBitsLossless>();
    bits->CharacterId = 1;
    tags.push_back(std::move(bits));
    auto text = std::make_unique<TSWFDefineEditText>();
    text->CharacterId = 3;
    text->HasFont = true;
    // No tag in the list defines character 9.
    text->FontId = 9;
    tags.push_back(std::move(text));
    auto problems = CheckDefinitionOrder(tags);
    ASSERT_EQ(problems.size(), 2u);
    // The space after the number keeps a message about character 10 from matching.
    EXPECT_NE(problems[0].find("character 1 "), std::string::npos);
    EXPECT_NE(problems[1].find("character 9 "), std::string::npos);
}
