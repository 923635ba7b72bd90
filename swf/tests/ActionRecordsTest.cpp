/*
 * Checks how ActionScript records are built, written, read and copied. ActionTagVectors pairs
 * small scripts with the complete tags they should give; the tests after it work on action lists
 * directly, mostly through WrittenList and ReadActionList. The common thread is the offset marker:
 * branches and blocks point at markers in the list, and byte offsets come into being when the list
 * is written. Later tests cover marker ownership, damaged input and offsets too large for their
 * fields.
 */
#include <gtest/gtest.h>

#include "TagVectors.h"
#include "swf/ActionRecords.h"
#include "swf/FlashActionScript.h"
#include "swf/TagFactory.h"

namespace {

// A DoAction whose list is filled through a script object.
template <class F>
std::function<std::unique_ptr<TSWFObject>()> Script(F Fill) {
    // Fill is captured by value because the returned function runs later. The script object just
    // borrows the tag's list, so it may go away once the list is filled.
    return [Fill] {
        auto tag = std::make_unique<TSWFDoAction>();
        TFlashActionScript s(nullptr, &tag->Actions());
        Fill(s);
        return std::unique_ptr<TSWFObject>(std::move(tag));
    };
}

}  // namespace

// The bytes are whole tags, header included. For DoAction the first byte is the body length and 03
// belongs to code 12; the final 00 ends the actions and counts as part of the body.
std::vector<TTagVector> ActionTagVectors() {
    return {
        {"DoActionEmpty", Script([](TFlashActionScript&) {}), Hex("01 03 00")},
        {"Call", Script([](TFlashActionScript& s) { s.Call(); }), Hex("04 03 9E 00 00 00")},
        {"JumpToMarkerRightAfter", Script([](TFlashActionScript& s) { s.SetMarker(s.Jump()->BranchMarker()); }),
         Hex("06 03 99 02 00 00 00 00")},
        {"JumpBackToMarkerJustBefore", Script([](TFlashActionScript& s) {
             // Offsets count from the end of the branch record. A jump takes five bytes, so going
             // back to its own start is -5, stored as FB FF.
             TSWFOffsetMarker* m = s.SetMarker();
             s.Jump()->SetBranchMarker(m);
         }),
         Hex("06 03 99 02 00 FB FF 00")},
        {"LoopBackOverStop", Script([](TFlashActionScript& s) {
             // The Stop adds one byte to the way back: -6, or FA FF.
             TSWFOffsetMarker* m = s.SetMarker();
             s.Stop();
             s.Jump()->SetBranchMarker(m);
         }),
         Hex("07 03 07 99 02 00 FA FF 00")},
        {"IfSkippingStop", Script([](TFlashActionScript& s) {
             // A forward branch makes its marker before the target exists, and SetMarker places it
             // later. The offset 1 spans the Stop.
             TSWFActionIf* i = s.If();
             s.Stop();
             s.SetMarker(i->BranchMarker());
         }),
         Hex("07 03 9D 02 00 01 00 07 00")},
        {"PushStringAndInteger", Script([](TFlashActionScript& s) {
             // Values pushed one after the other share a record: five bytes for the string with
             // its type and terminator plus five for the integer make the length 0A.
             s.PushValue(std::string("abc"));
             s.PushValue(int64_t(7));
         }),
         Hex("0E 03 96 0A 00 00 'abc' 00 07 07 00 00 00 00")},
        {"PushDouble", Script([](TFlashActionScript& s) { s.PushValue(1.0); }),
         Hex("0D 03 96 09 00 06 00 00 F0 3F 00 00 00 00 00")},
        {"PushEveryType", Script([](TFlashActionScript& s) {
             s.PushValue(std::string("a"));
             s.PushValue(1.5f);
             s.PushValue(nullptr);
             s.PushValue(std::monostate{});
             // The explicit type 4 turns the number into a one-byte register; without it an
             // integer is written as type 7 with four bytes.
             s.PushValue(int64_t(1), 4);
             s.PushValue(true);
             // A double is stored with its high half first, each half in little-endian order: 0.5
             // gives 00 00 E0 3F, then four zeros.
             s.PushValue(0.5);
             s.PushValue(int64_t(-1));
             // An index that fits in a byte uses type 8; 256 does not and needs type 9 with two
             // bytes, 00 01.
             s.PushConstant(3);
             s.PushConstant(256);
         }),
         Hex("25 03 96 21 00 00 61 00 01 00 00 C0 3F 02 03 04 01 05 01 06 00 00 E0 3F 00 00 00 00 07 FF FF FF FF "
             "08 03 09 00 01 00")},
        {"PushFlashVarTexts", Script([](TFlashActionScript& s) {
             // These two texts stand for values, not strings: they are written as the bare types 2
             // and 3.
             s.PushValue(std::string("FlashVar_null"));
             s.PushValue(std::string("FlashVar_undefined"));
         }),
         Hex("06 03 96 02 00 02 03 00")},
        {"GotoFrame2NoBias", Script([](TFlashActionScript& s) { s.GotoFrame2(true, 0); }), Hex("05 03 9F 01 00 01 00")},
        {"GotoFrame2Bias", Script([](TFlashActionScript& s) { s.GotoFrame2(false, 3); }),
         Hex("07 03 9F 03 00 02 03 00 00")},
        {"GetURL2PostLoadTargetVariables", Script([](TFlashActionScript& s) { s.GetURL2(true, true, 2); }),
         Hex("05 03 9A 01 00 C2 00")},
        {"GetURL2LoadTargetGet", Script([](TFlashActionScript& s) { s.GetURL2(true, false, 1); }),
         Hex("05 03 9A 01 00 41 00")},
        {"GetUrl", Script([](TFlashActionScript& s) { s.GetUrl("http://a", "_blank"); }),
         Hex("14 03 83 10 00 'http://a' 00 '_blank' 00 00")},
        {"FSCommand", Script([](TFlashActionScript& s) { s.FSCommand("quit", ""); }),
         Hex("14 03 83 10 00 'FSCommand:quit' 00 00 00")},
        {"DefineFunctionCodeSize", Script([](TFlashActionScript& s) {
             // The record length 06 covers the header of the function alone. Its code size, 01 00,
             // comes from the end marker and spans the Return that follows.
             TSWFActionDefineFunction* f = s.DefineFunction("f", {});
             s.Return();
             s.SetMarker(f->EndMarker());
         }),
         Hex("0B 03 9B 06 00 'f' 00 00 00 01 00 3E 00")},
        {"DefineFunctionParams", Script([](TFlashActionScript& s) {
             TSWFActionDefineFunction* f = s.DefineFunction("f", {"x", "y"});
             s.SetMarker(f->EndMarker());
         }),
         Hex("0E 03 9B 0A 00 'f' 00 02 00 'x' 00 'y' 00 00 00 00")},
        {"DefineFunction2Flags", Script([](TFlashActionScript& s) {
             // Register count 2 is followed by two flag bytes: parent (0x80) and this (0x01) share
             // the first, global is in the second.
             TSWFActionDefineFunction2* f = s.DefineFunction2("g", {}, 2);
             f->AddParam("a", 1);
             f->PreloadParentFlag = f->PreloadThisFlag = f->PreloadGlobalFlag = true;
             s.Return();
             s.SetMarker(f->EndMarker());
         }),
         Hex("11 03 8E 0C 00 'g' 00 01 00 02 81 01 01 'a' 00 01 00 3E 00")},
        {"DefineFunction2SuppressFlags", Script([](TFlashActionScript& s) {
             // These six flags fill bits 1 to 6, hence 7E. Together with the row before, the whole
             // first flag byte is covered.
             TSWFActionDefineFunction2* f = s.DefineFunction2("", {}, 0);
             f->PreloadRootFlag = f->SuppressSuperFlag = f->PreloadSuperFlag = f->SuppressArgumentsFlag = true;
             f->PreloadArgumentsFlag = f->SuppressThisFlag = true;
             s.SetMarker(f->EndMarker());
         }),
         Hex("0C 03 8E 08 00 00 00 00 00 7E 00 00 00 00")},
        {"TryEmptyBlocks", Script([](TFlashActionScript& s) {
             // The three markers stand at the same place, so the sizes are zero, but the fields
             // are still written. Flags 03 announce both blocks.
             TSWFActionTry* t = s.Try();
             t->CatchBlockFlag = t->FinallyBlockFlag = true;
             t->CatchName = "e";
             s.SetMarker(t->TryEndMarker());
             s.SetMarker(t->CatchEndMarker());
             s.SetMarker(t->FinallyEndMarker());
         }),
         Hex("0D 03 8F 09 00 03 00 00 00 00 00 00 'e' 00 00")},
        {"TryOneActionEachBlock", Script([](TFlashActionScript& s) {
             // A block is measured from the end of the one before it, so one Pop in each gives 1,
             // 1 and 1, not 1, 2 and 3.
             TSWFActionTry* t = s.Try();
             t->CatchBlockFlag = t->FinallyBlockFlag = true;
             t->CatchName = "e";
             s.Pop();
             s.SetMarker(t->TryEndMarker());
             s.Pop();
             s.SetMarker(t->CatchEndMarker());
             s.Pop();
             s.SetMarker(t->FinallyEndMarker());
         }),
         Hex("10 03 8F 09 00 03 01 00 01 00 01 00 'e' 00 17 17 17 00")},
        {"TryFinallyOnlyInRegister", Script([](TFlashActionScript& s) {
             // The register flag replaces the name by one byte. No catch end marker is placed: the
             // catch size is 0 and the finally block is measured from the end of the try block.
             TSWFActionTry* t = s.Try();
             t->FinallyBlockFlag = t->CatchInRegisterFlag = true;
             t->CatchRegister = 2;
             s.Pop();
             s.Pop();
             s.SetMarker(t->TryEndMarker());
             s.Pop();
             s.SetMarker(t->FinallyEndMarker());
         }),
         Hex("0F 03 8F 08 00 06 02 00 00 00 01 00 02 17 17 17 00")},
        {"WithBlock", Script([](TFlashActionScript& s) {
             TSWFActionWith* w = s.With();
             s.Stop();
             s.SetMarker(w->EndMarker());
         }),
         Hex("07 03 94 02 00 01 00 07 00")},
        {"ConstantPool", Script([](TFlashActionScript& s) {
             s.ConstantPool({"a", "bc"});
         }),
         Hex("0B 03 88 07 00 02 00 'a' 00 'bc' 00 00")},
        {"BodyActions", Script([](TFlashActionScript& s) {
             // Five actions with fixed bodies in a row; those added through Actions() go straight
             // into the list, behind the ones the script object made.
             s.StoreRegister(1);
             s.WaitForFrame(5, 2);
             s.GotoFrame(3);
             s.Actions().Add<TSWFActionSetTarget>()->TargetName = "t";
             s.Actions().Add<TSWFActionGoToLabel>()->FrameLabel = "l";
             s.Actions().Add<TSWFActionWaitForFrame2>();
         }),
         Hex("1D 03 87 01 00 01 8A 03 00 05 00 02 81 02 00 03 00 8B 02 00 't' 00 8C 02 00 'l' 00 8D 00 00 00")},
        {"RawByteCode", Script([](TFlashActionScript& s) {
             // Raw bytes go out as they are, with no code or length in front.
             const uint8_t b[] = {0x07, 0x06};
             s.Actions().Add<TSWFActionByteCode>()->SetBytes(b, 2);
         }),
         Hex("03 03 07 06 00")},
        {"UnknownCodesKeptRaw", Script([](TFlashActionScript& s) {
             // 7F is below 0x80 and stands alone, while C0 carries a length of 1 and the byte AA.
             const uint8_t b[] = {0x7F, 0xC0, 0x01, 0x00, 0xAA};
             s.Actions().Add<TSWFActionByteCode>()->SetBytes(b, 5);
         }),
         Hex("06 03 7F C0 01 00 AA 00")},
        {"DoInitAction",
         [] {
             // C4 0E makes 0x0EC4: code 59, four body bytes. The sprite id precedes the actions.
             auto t = std::make_unique<TSWFDoInitAction>();
             t->SpriteID = 3;
             t->Actions().Add<TSWFActionStop>();
             return std::unique_ptr<TSWFObject>(std::move(t));
         },
         Hex("C4 0E 03 00 07 00")},
    };
}

namespace {

// Callers go on using the list afterwards, so the temporary tag must borrow it and not free it.
TBytes WrittenList(TSWFActionList& L) {
    TSWFDoAction tag(&L);
    return Written(tag);
}

TEST(Actions, PushVersionFollowsItsTypes) {
    TSWFActionPush p;
    EXPECT_EQ(p.MinVersion(), 4);
    p.AddValue(std::string("abc"));
    p.AddValue(2.5f);
    EXPECT_EQ(p.MinVersion(), 4);
    // The string and float types are content with version 4; the integer type raises the record to
    // 5.
    p.AddValue(int64_t(7));
    EXPECT_EQ(p.MinVersion(), 5);
}

TEST(Actions, InvalidPushValuesAreKeptButNotWritten) {
    TSWFActionPush p;
    p.AddValue(TPushInvalid{});
    p.AddValue(true);
    EXPECT_EQ(p.ValueCount(), 2u);
    EXPECT_FALSE(p.ValueInfo(0).IsValid);
    TSWFActionList l;
    l.Add(std::make_unique<TSWFActionPush>(p));
    // Both values count in the list, but the record length is 2: just the boolean, 05 01, is
    // written.
    EXPECT_EQ(ToHex(WrittenList(l)), "06 03 96 02 00 05 01 00");
}

TEST(Actions, DoActionVersions) {
    TSWFDoAction d;
    EXPECT_EQ(d.MinVersion(), 3);
    d.Actions().Add<TSWFActionStrictEquals>();
    EXPECT_EQ(d.MinVersion(), 6);
    TSWFDoInitAction i;
    i.Actions().Add<TSWFActionStop>();
    // The tag itself asks for version 6, although its single action is a plain Stop.
    EXPECT_EQ(i.MinVersion(), 6);
}

TEST(Actions, FactoryKnowsEveryListedCode) {
    // The last two are not player actions: 0xFE is the record of raw bytes and 0xFF the offset
    // marker.
    const uint8_t codes[] = {0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12,
                             0x13, 0x14, 0x15, 0x17, 0x18, 0x1C, 0x1D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
                             0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x3A,
                             0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
                             0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x60, 0x61, 0x62,
                             0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x81, 0x83, 0x87, 0x88, 0x8A, 0x8B, 0x8C, 0x8D,
                             0x8E, 0x8F, 0x94, 0x96, 0x99, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F, 0xFE, 0xFF};
    // Guards the table itself, so that an entry lost in editing does not go unnoticed.
    EXPECT_EQ(sizeof codes, 102u);
    for (uint8_t c : codes) {
        auto a = CreateActionByCode(c);
        ASSERT_TRUE(a) << int(c);
        EXPECT_EQ(a->ActionCode, c);
    }
    EXPECT_FALSE(CreateActionByCode(0x01));
    EXPECT_FALSE(CreateActionByCode(0x80));
    EXPECT_EQ(CreateActionByCode(0x69)->MinVersion(), 7);
    EXPECT_EQ(CreateActionByCode(0x55)->MinVersion(), 6);
    EXPECT_EQ(CreateActionByCode(0x3A)->MinVersion(), 5);
    EXPECT_EQ(CreateActionByCode(0x9E)->MinVersion(), 4);
    EXPECT_EQ(CreateActionByCode(0x04)->MinVersion(), 3);
    EXPECT_EQ(CreateActionByCode(0xFE)->MinVersion(), 4);
}

// A list with forward and backward branches, blocks and a try: its copy writes the same bytes.
void FillBranchy(TFlashActionScript& s) {
    // The If skips to just before the Play, the function encloses the try with its catch, and the
    // Jump returns to the very top. The tests below rely on this order.
    TSWFOffsetMarker* top = s.SetMarker();
    TSWFActionIf* skip = s.If();
    TSWFActionDefineFunction2* f = s.DefineFunction2("h", {"p"}, 3);
    TSWFActionTry* t = s.Try();
    t->CatchBlockFlag = true;
    t->CatchName = "err";
    s.PushValue(std::string("x"));
    s.SetMarker(t->TryEndMarker());
    s.Pop();
    s.SetMarker(t->CatchEndMarker());
    s.SetMarker(f->EndMarker());
    TSWFActionWith* w = s.With();
    s.Stop();
    s.SetMarker(w->EndMarker());
    s.Jump()->SetBranchMarker(top);
    s.SetMarker(skip->BranchMarker());
    s.Play();
}

TEST(Actions, CopiedListWritesTheSameBytes) {
    TSWFActionList src;
    TFlashActionScript s(nullptr, &src);
    FillBranchy(s);
    TSWFActionList copy;
    CopyActionList(src, copy);
    TBytes a = WrittenList(src);
    EXPECT_EQ(ToHex(WrittenList(copy)), ToHex(a));
    // The copy's branches point into the copy, not the source.
    auto* j = dynamic_cast<TSWFActionJump*>(copy[copy.Count() - 3]);
    // The list ends with the Jump, the marker of the If and the Play, so the third record from the
    // end is the Jump.
    ASSERT_TRUE(j);
    EXPECT_EQ(copy.IndexOf(j->PeekBranchMarker()), 0);
}

TEST(Actions, ReaderInsertsNamedDisabledMarkers) {
    TSWFActionList src;
    TFlashActionScript s(nullptr, &src);
    FillBranchy(s);
    TBytes bytes = WrittenList(src);
    // Skips the tag header. Two bytes are right as long as the body stays below 63 bytes;
    // FillBranchy gives 54.
    TMemoryStream ms(TBytes(bytes.begin() + 2, bytes.end()));
    TBitsEngine be(&ms);
    TSWFActionList read;
    ReadActionList(be, read, ms.Size());
    std::vector<std::string> labels;
    for (size_t i = 0; i < read.Count(); ++i)
        if (auto* m = dynamic_cast<TSWFOffsetMarker*>(read[i])) {
            labels.push_back(m->Label);
            EXPECT_FALSE(m->Enabled);
        }
    // Markers stand in list order; "label 1" (If) and "label 5" (Jump back) come last and first.
    std::vector<std::string> expect = {"label 5", "Try 3", "Catch 3", "label 2", "label 4", "label 1"};
    // The numbers follow the order of the records that own the offsets: If 1, function 2, try 3,
    // With 4, Jump 5. A try names its markers after its blocks.
    EXPECT_EQ(labels, expect);
    auto* back = dynamic_cast<TSWFOffsetMarker*>(read[0]);
    EXPECT_TRUE(back->isBeforeBranch);
    // Being disabled does not keep the markers from giving the same offsets when the list is
    // written again.
    EXPECT_EQ(ToHex(WrittenList(read)), ToHex(bytes));
}

// Taking records from the front of the list, or inserting each marker into it, would run for minutes.
TEST(Actions, ReadingALongListIsLinear) {
    const int pairs = 200000;
    TBytes bytes;
    for (int i = 0; i < pairs; ++i)
        for (uint8_t b : {0x99, 0x02, 0x00, 0x01, 0x00, 0x07}) bytes.push_back(b);  // Jump over a Stop
    TMemoryStream ms(bytes);
    TBitsEngine be(&ms);
    TSWFActionList read;
    ReadActionList(be, read, ms.Size());
    // Each pair becomes three records: the Jump, the Stop and the marker inserted behind it. The
    // data has no closing zero, so the byte count ends the reading.
    ASSERT_EQ(read.Count(), size_t(3 * pairs));
    EXPECT_EQ(read[2]->ActionCode, 0xFF);
    EXPECT_EQ(read.Count() - 1,
              size_t(read.IndexOf(dynamic_cast<TSWFActionJump*>(read[read.Count() - 3])->PeekBranchMarker())));
}

TEST(Actions, ReaderMarksAMisplacedOffset) {
    // Jump 1 byte into a 3-byte push record.
    TMemoryStream ms(Hex("99 02 00 01 00 96 03 00 00 'a' 00 00"));
    TBitsEngine be(&ms);
    TSWFActionList read;
    ReadActionList(be, read, ms.Size());
    // Just the Jump and the push: the target lies inside a record, so there is no position in the
    // list at which a marker could stand.
    ASSERT_EQ(read.Count(), 2u);
    auto* j = dynamic_cast<TSWFActionJump*>(read[0]);
    ASSERT_TRUE(j && j->PeekBranchMarker());
    EXPECT_EQ(j->PeekBranchMarker()->Label, "Error Size offset: 1");
    EXPECT_FALSE(j->PeekBranchMarker()->isPlaced);
}

TEST(Actions, ReaderStopsAtCountAndRejectsTruncation) {
    TMemoryStream ms(Hex("07 06 00 07"));
    TBitsEngine be(&ms);
    TSWFActionList read;
    ReadActionList(be, read, ms.Size());
    EXPECT_EQ(read.Count(), 2u);
    // The zero byte is consumed and ends the list, so the 07 after it stays unread.
    EXPECT_EQ(ms.Position(), 3);
    // The record claims nine bytes, but two follow.
    TMemoryStream bad(Hex("96 09 00 06 00"));
    TBitsEngine be2(&bad);
    TSWFActionList r2;
    EXPECT_THROW(ReadActionList(be2, r2, bad.Size()), ESWFError);
    // Here the length is right, but a double (type 6) needs eight bytes and the record holds one.
    TMemoryStream bad2(Hex("96 02 00 06 00"));
    TBitsEngine be3(&bad2);
    EXPECT_THROW(ReadActionList(be3, r2, bad2.Size()), ESWFError);
}

TEST(Actions, FindActionBlockEnd) {
    TMemoryStream ms(Hex("07 96 02 00 00 00 00 06"));
    TBitsEngine be(&ms);
    // The zeros at offsets 4 and 5 belong to the body of the push and must be stepped over. The
    // end byte is at 6, and the answer is the offset behind it. The stream position is put back.
    EXPECT_EQ(FindActionBlockEnd(be), 7);
    EXPECT_EQ(ms.Position(), 0);
    TMemoryStream none(Hex("07 06"));
    TBitsEngine be2(&none);
    // Without an end byte the answer is 0, which no block can give, as its end byte alone makes it
    // 1.
    EXPECT_EQ(FindActionBlockEnd(be2), 0);
}

TEST(Actions, UnparsedDoActionKeepsTheBytesRaw) {
    TMemoryStream ms(Hex("04 03 99 02 00 00"));
    TBitsEngine be(&ms);
    TSWFReadSettings s;
    s.ParseActions = false;
    // The offset 5 leads past the end of the data. Since the record is not parsed, it has to come
    // back unchanged.
    ms.Bytes() = Hex("06 03 99 02 00 05 00 00");
    auto tag = ReadTag(be, s);
    auto* d = dynamic_cast<TSWFDoAction*>(tag.get());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Actions().Count(), 1u);
    EXPECT_EQ(d->Actions()[0]->ActionCode, 0xFE);
    EXPECT_EQ(ToHex(Written(*tag)), "06 03 99 02 00 05 00 00");
}

TEST(Actions, MarkerOwnership) {
    TSWFActionList l;
    auto* j = l.Add<TSWFActionJump>();
    // Asking for the marker creates it; until it is placed it is not in the list.
    TSWFOffsetMarker* m = j->BranchMarker();
    EXPECT_FALSE(m->isPlaced);
    EXPECT_EQ(l.PlaceMarker(m), m);
    EXPECT_TRUE(m->isPlaced);
    // A marker can stand at one position only, so placing it again raises.
    EXPECT_THROW(l.PlaceMarker(m), ESWFError);
    // The list, not the action, frees a placed marker.
    l.Extract(0).reset();
    EXPECT_EQ(l.Count(), 1u);
    EXPECT_EQ(l[0], m);
}

}  // namespace

// Offsets and sizes that their 16-bit fields cannot hold raise instead of being cut.
TEST(Actions, FieldsThatDoNotFitRaise) {
    // Pushed alone it makes a record of 30005 bytes: three for code and length, one for the type,
    // the text and its terminator. Two such records exceed a signed 16-bit offset, three an
    // unsigned 16-bit size.
    const std::string big(30000, 'x');
    struct Case {
        const char* name;
        std::function<void(TFlashActionScript&)> fill;
        bool raises;
    };
    const Case cases[] = {
        {"forward jump within range",
         [&](TFlashActionScript& s) {
             TSWFActionJump* j = s.Jump();
             s.PushValue(big);
             s.SetMarker(j->BranchMarker());
         },
         false},
        {"forward jump past 32767 bytes",
         [&](TFlashActionScript& s) {
             TSWFActionJump* j = s.Jump();
             s.PushValue(big);
             // The Pop keeps the two pushes from merging into one record. The distance is 30005 +
             // 1 + 30005 = 60011.
             s.Pop();
             s.PushValue(big);
             s.SetMarker(j->BranchMarker());
         },
         true},
        {"backward jump past 32768 bytes",
         [&](TFlashActionScript& s) {
             TSWFOffsetMarker* m = s.SetMarker();
             s.PushValue(big);
             s.Pop();
             s.PushValue(big);
             s.Pop();
             // The way back includes the jump itself: 2 * 30006 + 5 = 60017 bytes.
             s.Jump()->SetBranchMarker(m);
         },
         true},
        {"function body past 65535 bytes",
         [&](TFlashActionScript& s) {
             TSWFActionDefineFunction* f = s.DefineFunction("f", {});
             // Three rounds give 3 * 30006 = 90018 bytes of code, too much even for an unsigned
             // field.
             for (int i = 0; i < 3; ++i) {
                 s.PushValue(big);
                 s.Pop();
             }
             s.SetMarker(f->EndMarker());
         },
         true},
        {"one action body past 65535 bytes",
         [&](TFlashActionScript& s) {
             // With no Pop between them the values share a record, whose body would be 3 * 30002 =
             // 90006 bytes.
             s.PushValue(big);
             s.PushValue(big);
             s.PushValue(big);
         },
         true},
    };
    for (const Case& c : cases) {
        TSWFActionList list;
        TFlashActionScript s(nullptr, &list);
        // Filling must succeed in each case; the limits are checked when the list is written,
        // since the distances are not known earlier.
        c.fill(s);
        if (c.raises) EXPECT_THROW(WrittenList(list), ESWFError) << c.name;
        else EXPECT_NO_THROW(WrittenList(list)) << c.name;
    }
}
