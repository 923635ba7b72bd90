/*
 * Checks SWF control, metadata and sprite tags against the exact bytes they must write, along with
 * the MD5 password hash they rely on. ControlTagVectors returns rows of a name, a factory made by
 * Build and the expected bytes, so a row holds the means to make a tag and not the tag itself. The
 * tests after it cover what a fixed row cannot show: a drawn salt, the replacing of an asset, and
 * the version a tag asks for.
 */
#include <gtest/gtest.h>

#include "TagVectors.h"
#include "swf/ControlTags.h"
#include "swf/DisplayListTags.h"
#include "swf/MD5.h"
#include "swf/SpriteTags.h"
#include "swf/TagFactory.h"

// Gives back a factory: a call makes a new T, runs Fill on it and passes ownership to the caller
// as a base pointer. Fill is captured by value because the factory outlives this call.
template <class T, class F>
std::function<std::unique_ptr<TSWFObject>()> Build(F Fill) {
    return [Fill] {
        auto t = std::make_unique<T>();
        Fill(*t);
        return std::unique_ptr<TSWFObject>(std::move(t));
    };
}

// Rows start with the tag header, a little-endian word of code times 64 plus body length.
// FrameLabel has C6 0A, or 0x0AC6: code 43 and length 6, for five letters and a zero byte. A
// change to a body must change the length bits too.
std::vector<TTagVector> ControlTagVectors() {
    auto nothing = [](auto&) {};
    // The short header holds lengths up to 62, as in MetadataBody62Short with 61 letters and a
    // zero byte. At 63 the six length bits are all set (7F 13) and a 32-bit length, 3F 00 00 00,
    // follows.
    return {
        {"End", Build<TSWFEnd>(nothing), Hex("00 00")},
        {"ShowFrame", Build<TSWFShowFrame>(nothing), Hex("40 00")},
        {"BackgroundWhite", Build<TSWFSetBackgroundColor>([](auto& t) { t.Color.SetRGB(0xFFFFFF); }),
         Hex("43 02 FF FF FF")},
        {"BackgroundRGB", Build<TSWFSetBackgroundColor>([](auto& t) { t.Color.SetRGB(0x030201); }),
         Hex("43 02 01 02 03")},
        {"FrameLabel", Build<TSWFFrameLabel>([](auto& t) { t.Name = "abcde"; }), Hex("C6 0A 'abcde' 00")},
        {"FrameLabelAnchor", Build<TSWFFrameLabel>([](auto& t) {
             t.Name = "abcde";
             t.isAnchor = true;
         }),
         Hex("C7 0A 'abcde' 00 01")},
        {"ProtectEmpty", Build<TSWFProtect>(nothing), Hex("00 06")},
        {"ProtectHash", Build<TSWFProtect>([](auto& t) { t.Hash = "$1$ab$dslkcXxVH.x8LwW1W/oAB/"; }),
         Hex("1F 06 00 00 '$1$ab$dslkcXxVH.x8LwW1W/oAB/' 00")},
        {"EnableDebugger2Hash", Build<TSWFEnableDebugger2>([](auto& t) { t.Hash = "$1$ab$x"; }),
         Hex("0A 10 00 00 '$1$ab$x' 00")},
        {"ExportAssets", Build<TSWFExportAssets>([](auto& t) { t.SetAsset("SWFTICK_1", 5); }),
         Hex("0E 0E 01 00 05 00 'SWFTICK_1' 00")},
        {"ImportAssets", Build<TSWFImportAssets>([](auto& t) {
             t.URL = "a.swf";
             t.SetAsset("x", 1);
         }),
         Hex("4C 0E 'a.swf' 00 01 00 01 00 'x' 00")},
        {"ImportAssets2", Build<TSWFImportAssets2>([](auto& t) {
             // The extra bytes 01 00 between the URL and the asset count are what sets this layout
             // apart from ImportAssets; they take the length from 12 to 14.
             t.URL = "a.swf";
             t.SetAsset("x", 1);
         }),
         Hex("CE 11 'a.swf' 00 01 00 01 00 01 00 'x' 00")},
        {"SymbolClass", Build<TSWFSymbolClass>([](auto& t) { t.SetAsset("A", 1); }), Hex("06 13 01 00 01 00 'A' 00")},
        {"ScriptLimits", Build<TSWFScriptLimits>([](auto& t) {
             t.MaxRecursionDepth = 1000;
             t.ScriptTimeoutSeconds = 60;
         }),
         Hex("44 10 E8 03 3C 00")},
        {"SetTabIndex", Build<TSWFSetTabIndex>([](auto& t) {
             t.Depth = 3;
             t.TabIndex = 7;
         }),
         Hex("84 10 03 00 07 00")},
        {"FileAttributesNetwork", Build<TSWFFileAttributes>([](auto& t) { t.UseNetwork = true; }),
         Hex("44 11 01 00 00 00")},
        {"FileAttributesMetadata", Build<TSWFFileAttributes>([](auto& t) { t.HasMetadata = true; }),
         Hex("44 11 10 00 00 00")},
        {"Metadata", Build<TSWFMetadata>([](auto& t) { t.Metadata = "<m/>"; }), Hex("45 13 '<m/>' 00")},
        {"MetadataBody62Short", Build<TSWFMetadata>([](auto& t) { t.Metadata = std::string(61, 'x'); }),
         Concat({Hex("7E 13"), TBytes(61, 'x'), Hex("00")})},
        {"MetadataBody63Long", Build<TSWFMetadata>([](auto& t) { t.Metadata = std::string(62, 'x'); }),
         Concat({Hex("7F 13 3F 00 00 00"), TBytes(62, 'x'), Hex("00")})},
        {"ProductInfo", Build<TSWFProductInfo>([](auto& t) {
             t.ProductId = 3;
             t.Edition = 6;
             t.MajorVersion = 8;
             t.BuildLow = 1234;
         }),
         Hex("5A 0A 03 00 00 00 06 00 00 00 08 00 D2 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00")},
        {"ScalingGrid", Build<TSWFDefineScalingGrid>([](auto& t) {
             // 20 needs five bits and a sign bit, so the width field is 6 (00110). 5 + 4 x 6 = 29
             // bits, padded to 4 bytes.
             t.CharacterId = 2;
             t.Splitter.SetRect(0, 20, 0, 20);
         }),
         Concat({Hex("86 13 02 00"), BitBytes("00110 000000 010100 000000 010100")})},
        {"SpriteEmpty", Build<TSWFDefineSprite>([](auto& t) { t.SpriteID = 1; }), Hex("C6 09 01 00 00 00 00 00")},
        {"SpriteOneFrame", Build<TSWFDefineSprite>([](auto& t) {
             t.SpriteID = 1;
             t.FrameCount = 1;
             t.ControlTags.push_back(std::make_unique<TSWFShowFrame>());
         }),
         Hex("C8 09 01 00 01 00 40 00 00 00")},
        {"SpriteEndingInEnd", Build<TSWFDefineSprite>([](auto& t) {
             // The list already ends in End, so the writer must not add a second one: the body
             // stays at 6 bytes, as in SpriteEmpty.
             t.SpriteID = 2;
             t.ControlTags.push_back(std::make_unique<TSWFEnd>());
         }),
         Hex("C6 09 02 00 00 00 00 00")},
        {"RawUnknownCode3", Build<TSWFByteCodeTag>([](auto& t) {
             t.TagIDFrom = 3;
             for (uint8_t i = 0; i < 10; ++i) t.AppendData(&i, 1);
         }),
         Hex("CA 00 00 01 02 03 04 05 06 07 08 09")},
        {"BinaryDataEmpty", Build<TSWFDefineBinaryData>([](auto& t) { t.CharacterID = 1; }),
         Hex("C6 15 01 00 00 00 00 00")},
        {"SceneLabels", Build<TSWFDefineSceneAndFrameLabelData>([](auto& t) {
             t.Scenes.push_back({0, "abc"});
         }),
         Hex("87 15 01 00 'abc' 00 00")},
        {"SceneLabelsWithLabel", Build<TSWFDefineSceneAndFrameLabelData>([](auto& t) {
             t.Scenes.push_back({0, "s"});
             // The frame number goes out seven bits at a time, low group first, with the top bit
             // set while more follow: 200 becomes C8 01.
             t.FrameLabels.push_back({200, "f"});
         }),
         Hex("89 15 01 00 's' 00 01 C8 01 'f' 00")},
    };
}

TEST(ControlTags, MD5CryptKnownValues) {
    EXPECT_EQ(MD5Crypt("secret", "ab"), "$1$ab$dslkcXxVH.x8LwW1W/oAB/");
    EXPECT_EQ(MD5Crypt("", "ab"), "$1$ab$rn6aQS/o7141mj179E/zA.");
    // A leading $1$ in the salt argument is skipped and two characters are used, so this salt acts
    // as ab.
    EXPECT_EQ(MD5Crypt("secret", "$1$abXYZ"), MD5Crypt("secret", "ab"));
}

TEST(ControlTags, MD5CryptDrawsASaltFromTheAlphabet) {
    const std::string alphabet = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The one-letter salt below is too short and is replaced by two drawn characters. 63 picks the
    // last letter, z, and 64 wraps round the 64 letters to the first, a full stop.
    uint32_t next = 63;
    std::string h = MD5Crypt("pw", "a", [&] { return next++; });
    EXPECT_EQ(h.substr(0, 6), "$1$z.$");
    for (int i = 0; i < 20; ++i) {
        std::string r = MD5Crypt("pw");
        // 3 for the prefix, 2 for the salt, 1 for the $ and 22 for the digest text. ASSERT ends
        // the test before the indexing below could run past a short string.
        ASSERT_EQ(r.size(), 28u);
        EXPECT_NE(alphabet.find(r[3]), std::string::npos);
        EXPECT_NE(alphabet.find(r[4]), std::string::npos);
        EXPECT_EQ(r[5], '$');
    }
}

TEST(ControlTags, MD5Digest) {
    TMD5Context c;
    c.Update("abc");
    uint8_t d[16];
    c.Final(d);
    EXPECT_EQ(ToHex(TBytes(d, d + 16)), "90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72");
}

TEST(ControlTags, ProtectWithPasswordHashesAtEveryWrite) {
    TSWFProtect p;
    EXPECT_EQ(p.MinVersion(), 2);
    p.Password = "secret";
    EXPECT_EQ(p.MinVersion(), 5);
    TBytes b = Written(p);
    ASSERT_EQ(b.size(), 2u + 2 + 28 + 1);
    EXPECT_EQ(ToHex(TBytes(b.begin(), b.begin() + 4)), "1F 06 00 00");
    // The salt is not known beforehand, so no fixed bytes can be compared. The test takes the salt
    // out of the written text and hashes the password again with it.
    std::string hash(b.begin() + 4, b.end() - 1);
    EXPECT_EQ(hash.substr(0, 3), "$1$");
    EXPECT_EQ(MD5Crypt("secret", hash.substr(3, 2)), hash);
    EXPECT_EQ(b.back(), 0);
}

TEST(ControlTags, SetAssetReplacesByNameWithoutCase) {
    TSWFExportAssets e;
    e.SetAsset("Pic", 1);
    e.SetAsset("other", 2);
    // PIC matches Pic: the entry takes the new ID but keeps its place and its first spelling.
    e.SetAsset("PIC", 7);
    ASSERT_EQ(e.Assets.size(), 2u);
    EXPECT_EQ(e.Assets[0].ID, 7);
    EXPECT_EQ(e.Assets[0].Name, "Pic");
}

TEST(ControlTags, MinVersions) {
    TSWFFrameLabel l("x");
    EXPECT_EQ(l.MinVersion(), 3);
    l.isAnchor = true;
    EXPECT_EQ(l.MinVersion(), 6);
    EXPECT_EQ(TSWFEnableDebugger().MinVersion(), 5);
    EXPECT_EQ(TSWFEnableDebugger2().MinVersion(), 6);
    EXPECT_EQ(TSWFExportAssets().MinVersion(), 5);
    EXPECT_EQ(TSWFImportAssets2().MinVersion(), 5);
    EXPECT_EQ(TSWFSymbolClass().MinVersion(), 9);
    EXPECT_EQ(TSWFFileAttributes().MinVersion(), 8);
    EXPECT_EQ(TSWFProductInfo().MinVersion(), 9);
}
