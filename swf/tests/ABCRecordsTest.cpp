/*
 * Checks that DoABC tags turn into the expected bytes and that parsed bytes give the same records
 * back. ABCTagVectors pairs builders with the complete tags they should write; the tests below
 * strip the header with TagBody, read the rest with ParseABC set, and compare it with what Body
 * writes again. Further tests cover the pool counts, copying of lists, class infos that follow the
 * instances, and counts too large for the data.
 */
#include <gtest/gtest.h>

#include "MediaTagVectors.h"
#include "swf/ABCRecords.h"

std::vector<TTagVector> ABCTagVectors() {
    std::vector<TTagVector> v;
    // The header bytes 8D 14 make 0x148D: code 82, 13 body bytes. These are four for the flag, two
    // for the name, the four bytes 10 00 2E 00 that the builder does not set, and the raw data.
    v.push_back({"DoABCRawBytes",
                 [] {
                     auto t = std::make_unique<TSWFDoABC>();
                     t->LazyInitialize = true;
                     t->Name = "a";
                     t->RawData = {1, 2, 3};
                     return std::unique_ptr<TSWFObject>(std::move(t));
                 },
                 Hex("8D 14 01 00 00 00 61 00 10 00 2E 00 01 02 03")});
    // Uses the long header, as the body has 0x58 = 88 bytes. The commented groups of the expected
    // bytes hold 22, 10, 5, 14, 8, 3 and 17 bytes, after nine for flags, name and version bytes.
    v.push_back({"DoABCParsedParts",
                 [] {
                     auto t = std::make_unique<TSWFDoABC>();
                     auto& p = t->ConstantPool;
                     // A pool list that is not empty writes its size plus one, since index 0 is
                     // implied and not stored. One integer gives count 02, and -1 takes five bytes
                     // of seven bits each: FF FF FF FF 0F.
                     p.Integers = {-1};
                     // Indices therefore start at 1: 1 is the empty string and 2 is "A", which the
                     // names set to 2 below refer to.
                     p.Strings = {"", "A"};
                     p.NameSpaces = {{0x16, 1}};
                     p.NameSpaceSets = {{1}};
                     auto q = std::make_unique<TSWFmnQName>(0x07);
                     q->NS = 1;
                     q->Name = 2;
                     p.MultiNames.push_back(std::move(q));
                     auto& m = t->Methods.Add();
                     m.ParamTypes = {0};
                     m.Name = 2;
                     // AddOption must set the flag for optional values itself: the test adds just
                     // HasParamNames (0x80), yet 0x88 is expected.
                     m.AddOption(1, 0x03);
                     m.Flags |= TSWFAS3Method::HasParamNames;
                     m.ParamNames = {2};
                     t->Metadata.Add({2, {{1, 2}}});
                     auto& inst = t->Instances.Add();
                     inst.Name = 1;
                     // This flag (08) is what makes the protected namespace appear in the bytes,
                     // right after the flags.
                     inst.Flags = TSWFAS3InstanceItem::ProtectedNs;
                     inst.ProtectedNamespace = 1;
                     auto& constant = inst.Traits.emplace_back();
                     constant.Name = 1;
                     constant.Kind = TSWFAS3Trait::Const;
                     // Final is stored above the kind in the same byte: Const 6 with 0x10 gives
                     // 0x16.
                     constant.IsFinal = true;
                     constant.ValueIndex = 1;
                     constant.ValueKind = 0x03;
                     // The class part has no count of its own, as it follows the instance count.
                     // The metadata entry adds 0x40 to the kind, so Method 1 becomes 0x41.
                     auto& method = t->Classes.Add().Traits.emplace_back();
                     method.Name = 1;
                     method.Kind = TSWFAS3Trait::Method;
                     method.SlotId = 1;
                     method.Metadata().push_back(0);
                     t->Scripts.Add();
                     auto& body = t->MethodBodies.Add();
                     body.MaxStack = 1;
                     body.LocalCount = 1;
                     body.MaxScopeDepth = 1;
                     body.Code = {0xD0, 0x30, 0x47};
                     body.Exceptions = {{0, 1, 2, 0, 0}};
                     return std::unique_ptr<TSWFObject>(std::move(t));
                 },
                 Concat({Hex("BF 14 58 00 00 00 00 00 00 00 00 10 00 2E 00"),
                         // pool: integers, uintegers, doubles, strings, namespaces, sets, multinames
                         Hex("02 FF FF FF FF 0F 00 00 03 00 01 41 02 16 01 02 01 01 02 07 01 02"),
                         Hex("01 01 00 00 02 88 01 01 03 02"),                           // methods
                         Hex("01 02 01 01 02"),                                          // metadata
                         Hex("01 01 00 08 01 00 00 01 01 16 00 00 01 03"),               // instances
                         Hex("00 01 01 41 01 00 01 00"),                                 // classes
                         Hex("01 00 00"),                                                // scripts
                         Hex("01 00 01 01 00 01 03 D0 30 47 01 00 01 02 00 00 00")})});  // method bodies
    return v;
}

namespace {
TBytes PoolBytes(const TSWFAS3ConstantPool& p) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    p.Write(be);
    return ms.Bytes();
}

// The body of a written tag, past its short or long header.
TBytes TagBody(const TBytes& tag) {
    // The first byte carries the low six bits of the header. 0xBF has them all set, so six bytes
    // are skipped; 0x8D gives 13, so two.
    size_t skip = (tag.at(0) & 0x3F) == 0x3F ? 6 : 2;
    return TBytes(tag.begin() + long(skip), tag.end());
}

// WriteTagBody puts out no tag header, so the result can be compared with that of TagBody.
TBytes Body(TSWFDoABC& t) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    t.WriteTagBody(be);
    be.FlushLastByte();
    return ms.Bytes();
}
}  // namespace

TEST(ABCRecords, ConstantPoolCounts) {
    TSWFAS3ConstantPool empty;
    // One zero for each of the seven lists; an empty list does not count its implied entry.
    EXPECT_EQ(ToHex(PoolBytes(empty)), "00 00 00 00 00 00 00");
    TSWFAS3ConstantPool object;
    // Index -1 appends, while index 0 below replaces the first entry, so the size stays 1.
    object.SetString(-1, "Object");
    EXPECT_EQ(ToHex(PoolBytes(object)), "00 00 00 02 06 4F 62 6A 65 63 74 00 00 00");
    EXPECT_EQ(object.SetString(0, "Array"), 0);
    EXPECT_EQ(object.Strings.size(), 1u);
}

// Every row of parsed parts, read parsed rather than as raw bytes, writes its bytes again.
TEST(ABCRecords, VectorsReadBackParsed) {
    for (auto& row : ABCTagVectors()) {
        // Its payload is three arbitrary bytes, which do not form records.
        if (row.Name == "DoABCRawBytes") continue;
        TBytes body = TagBody(row.Bytes);
        TMemoryStream ms(body);
        TBitsEngine be(&ms);
        TSWFDoABC back;
        back.ParseABC = true;
        back.ReadFromStream(be);
        EXPECT_EQ(ms.Remaining(), 0) << row.Name;
        // Without this check a reader that just kept the raw bytes would pass the comparison
        // below.
        EXPECT_TRUE(back.RawData.empty()) << row.Name;
        EXPECT_EQ(ToHex(Body(back)), ToHex(body)) << row.Name;
    }
}

TEST(ABCRecords, ListsAddIndexAndCopy) {
    TSWFAS3MethodBodies bodies;
    auto& b = bodies.Add();
    b.Code = {1, 2};
    b.Exceptions = {{1, 2, 3, 4, 5}};
    b.Traits.emplace_back().Metadata().push_back(7);
    TSWFAS3MethodBodies copy;
    // An entry that Assign has to replace: the count afterwards is 1, not 2.
    copy.Add();
    copy.Assign(bodies);
    ASSERT_EQ(copy.Count(), 1u);
    // The source is changed after the copy, down to a trait's metadata, to show that the two share
    // nothing.
    bodies[0].Code[0] = 9;
    bodies[0].Traits[0].Metadata()[0] = 8;
    EXPECT_EQ(copy[0].Code, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(copy[0].Exceptions[0].VarName, 5u);
    EXPECT_EQ(copy[0].Traits[0].Metadata()[0], 7u);
    EXPECT_THROW(copy[1], std::out_of_range);
}

// More instances than class infos: the missing class infos are written empty, so the count holds.
TEST(ABCRecords, ClassInfosFollowTheInstanceCount) {
    TSWFDoABC t;
    t.Instances.Add();
    t.Instances.Add();
    // One class info for two instances: its Init of 3 has to come back first, followed by an empty
    // one.
    t.Classes.Add().Init = 3;
    TBytes written = Body(t);
    TMemoryStream ms(written);
    TBitsEngine be(&ms);
    TSWFDoABC back;
    back.ParseABC = true;
    back.ReadFromStream(be);
    ASSERT_EQ(back.Classes.Count(), 2u);
    EXPECT_EQ(back.Classes[0].Init, 3u);
    EXPECT_EQ(back.Classes[1].Init, 0u);
}

TEST(ABCRecords, ParsedPartsRoundTrip) {
    TSWFDoABC t;
    t.Name = "frame1";
    auto& p = t.ConstantPool;
    p.Integers = {-1, 300};
    p.UIntegers = {7};
    p.Doubles = {0.5};
    p.Strings = {"", "Main", "flash.display"};
    p.NameSpaces = {{0x16, 3}, {0x08, 1}};
    p.NameSpaceSets = {{1, 2}};
    auto q = std::make_unique<TSWFmnQName>(0x07);
    q->NS = 1;
    q->Name = 2;
    p.MultiNames.push_back(std::move(q));
    // A name of this kind carries just a namespace set, so no further index is set.
    auto ml = std::make_unique<TSWFmnMultinameL>(0x1B);
    ml->NSSet = 1;
    p.MultiNames.push_back(std::move(ml));
    TSWFAS3Method m;
    m.ParamTypes = {0, 1};
    m.Name = 2;
    m.AddOption(1, 0x03);
    m.Flags |= TSWFAS3Method::HasParamNames;
    m.ParamNames = {1, 2};
    t.Methods.Add(m);
    t.Methods.Add();
    // A second pair checks that the items of an entry keep their order and number.
    t.Metadata.Add({2, {{1, 2}, {3, 4}}});
    TSWFAS3InstanceItem inst;
    inst.Name = 1;
    inst.Flags = TSWFAS3InstanceItem::Sealed | TSWFAS3InstanceItem::ProtectedNs;
    inst.ProtectedNamespace = 2;
    inst.Interfaces = {2};
    TSWFAS3Trait slot;
    slot.Name = 1;
    slot.Kind = TSWFAS3Trait::Slot;
    slot.ValueIndex = 1;
    slot.ValueKind = 0x03;
    slot.Metadata().push_back(1);
    inst.Traits = {slot};
    t.Instances.Add(inst);
    t.Classes.Add();
    t.Scripts.Add();
    TSWFAS3MethodBodyInfo body;
    body.Method = 1;
    body.MaxStack = 2;
    body.Code = {0xD0, 0x30, 0x47};
    body.Exceptions = {{0, 1, 2, 0, 0}};
    t.MethodBodies.Add(body);
    TBytes written = Body(t);

    TMemoryStream ms(written);
    TBitsEngine be(&ms);
    TSWFDoABC back;
    back.ParseABC = true;
    back.ReadFromStream(be);
    EXPECT_EQ(ms.Remaining(), 0);
    ASSERT_EQ(back.Instances.Count(), 1u);
    EXPECT_EQ(back.Classes.Count(), 1u);
    EXPECT_TRUE(back.Instances[0].Traits[0].HasMetadata());
    // Three strings were put in and three come back: the implied entry 0 must not show up in the
    // list.
    EXPECT_EQ(back.ConstantPool.Strings.size(), 3u);
    EXPECT_EQ(ToHex(Body(back)), ToHex(written));
}

TEST(ABCRecords, EmptyClassCountReadsNoInfosAndHostileCountsFail) {
    TSWFDoABC t;
    TBytes written = Body(t);
    TMemoryStream ms(written);
    TBitsEngine be(&ms);
    TSWFDoABC back;
    back.ParseABC = true;
    back.ReadFromStream(be);
    EXPECT_EQ(back.Instances.Count(), 0u);
    EXPECT_EQ(back.Classes.Count(), 0u);
    // Nine valid leading bytes, then FF FF FF FF 0F as the integer count, which is 4294967295 with
    // no data behind it. The reader has to raise instead of going by that number.
    TBytes bad = Concat({Hex("00 00 00 00 00 10 00 2E 00"), Hex("FF FF FF FF 0F")});
    TMemoryStream bs(bad);
    TBitsEngine bb(&bs);
    TSWFDoABC hostile;
    hostile.ParseABC = true;
    EXPECT_THROW(hostile.ReadFromStream(bb), ESWFError);
}
