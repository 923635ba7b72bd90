#include <gtest/gtest.h>

#include "MediaTagVectors.h"
#include "swf/ABCRecords.h"

std::vector<TTagVector> ABCTagVectors() {
    std::vector<TTagVector> v;
    v.push_back({"DoABCRawBytes", [] {
                     auto t = std::make_unique<TSWFDoABC>();
                     t->LazyInitialize = true;
                     t->Name = "a";
                     t->RawData = {1, 2, 3};
                     return std::unique_ptr<TSWFObject>(std::move(t));
                 },
                 Hex("8D 14 01 00 00 00 61 00 10 00 2E 00 01 02 03")});
    return v;
}

namespace {
TBytes PoolBytes(const TSWFAS3ConstantPool& p) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    p.Write(be);
    return ms.Bytes();
}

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
    EXPECT_EQ(ToHex(PoolBytes(empty)), "00 00 00 00 00 00 00");
    TSWFAS3ConstantPool object;
    object.SetString(-1, "Object");
    EXPECT_EQ(ToHex(PoolBytes(object)), "00 00 00 02 06 4F 62 6A 65 63 74 00 00 00");
    EXPECT_EQ(object.SetString(0, "Array"), 0);
    EXPECT_EQ(object.Strings.size(), 1u);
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
    auto ml = std::make_unique<TSWFmnMultinameL>(0x1B);
    ml->NSSet = 1;
    p.MultiNames.push_back(std::move(ml));
    TSWFAS3Method m;
    m.ParamTypes = {0, 1};
    m.Name = 2;
    m.AddOption(1, 0x03);
    m.Flags |= TSWFAS3Method::HasParamNames;
    m.ParamNames = {1, 2};
    t.Methods = {m, TSWFAS3Method()};
    t.Metadata = {{2, {{1, 2}, {3, 4}}}};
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
    t.Instances = {inst};
    t.Classes.resize(1);
    t.Scripts.resize(1);
    TSWFAS3MethodBodyInfo body;
    body.Method = 1;
    body.MaxStack = 2;
    body.Code = {0xD0, 0x30, 0x47};
    body.Exceptions = {{0, 1, 2, 0, 0}};
    t.MethodBodies = {body};
    TBytes written = Body(t);

    TMemoryStream ms(written);
    TBitsEngine be(&ms);
    TSWFDoABC back;
    back.ParseABC = true;
    back.ReadFromStream(be);
    EXPECT_EQ(ms.Remaining(), 0);
    ASSERT_EQ(back.Instances.size(), 1u);
    EXPECT_EQ(back.Classes.size(), 1u);
    EXPECT_TRUE(back.Instances[0].Traits[0].HasMetadata());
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
    EXPECT_TRUE(back.Instances.empty());
    EXPECT_TRUE(back.Classes.empty());
    TBytes bad = Concat({Hex("00 00 00 00 00 10 00 2E 00"), Hex("FF FF FF FF 0F")});
    TMemoryStream bs(bad);
    TBitsEngine bb(&bs);
    TSWFDoABC hostile;
    hostile.ParseABC = true;
    EXPECT_THROW(hostile.ReadFromStream(bb), ESWFError);
}
