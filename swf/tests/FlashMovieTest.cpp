/*
 * Checks how a movie, its sprites and its placed objects turn into a stream of tags. Definitions,
 * placements and frames collect in the movie's object list; MakeStream writes them out and settles
 * the frame count and the version, and SaveToStream then gives the file. Tests look at the object
 * list, at the raw bytes, or at the tags a reader gets back through Reread. The order of tags
 * matters throughout, since a character has to be defined before another tag uses it.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "SWFTestUtil.h"
#include "swf/DisplayListTags.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashSprite.h"
#include "swf/SWFReader.h"
#include "swf/SpriteTags.h"

namespace {

std::unique_ptr<TFlashMovie> Movie(bool Pixels = true) {
    return std::make_unique<TFlashMovie>(0, 0, 100, 50, 12, Pixels);
}

// Saves the movie and reads it back.
std::unique_ptr<TSWFReader> Reread(TFlashMovie& M) {
    // The stream must be made before it can be saved, and the output rewound, because loading
    // starts at the current position. Calling this again on the same movie builds the stream anew,
    // so tests can change a setting in between.
    M.MakeStream();
    TMemoryStream out;
    M.SaveToStream(out);
    out.SetPosition(0);
    auto r = std::make_unique<TSWFReader>();
    r->LoadFromStream(out);
    return r;
}

std::vector<uint16_t> Codes(const TSWFObjectList& L) {
    std::vector<uint16_t> c;
    // The cast is unchecked, so the list may hold nothing but TSWFObject entries, as the reader's
    // does.
    for (auto& o : L) c.push_back(static_cast<TSWFObject*>(o.get())->TagID);
    return c;
}

TEST(FlashMovie, EmptyMovieIsOnlyAnEndTag) {
    auto m = Movie();
    m->MakeStream();
    EXPECT_EQ(ToHex(m->Body().Bytes()), "00 00");
    EXPECT_EQ(m->FrameCount(), 0);
    EXPECT_EQ(m->Version(), 5);
}

TEST(FlashMovie, PlacementWithoutFrameGetsOneShowFrame) {
    auto m = Movie();
    TFlashSprite* s = m->AddSprite();
    m->PlaceObject(s, 1);
    m->MakeStream();
    // 0x09C8 is 39 * 64 + 8, a sprite with an 8-byte body: id 1, one frame, ShowFrame, End. Then
    // 0x0685 is 26 * 64 + 5, the placement at depth 1 of character 1, followed by the ShowFrame
    // that was added and the End tag.
    EXPECT_EQ(ToHex(m->Body().Bytes()), "C8 09 01 00 01 00 40 00 00 00 85 06 02 01 00 01 00 40 00 00 00");
    EXPECT_EQ(m->FrameCount(), 1);
}

TEST(FlashMovie, ShowFrameCountsAndOrder) {
    auto m = Movie();
    // A count of 0 still gives one frame, so the next three bring the total to 4, with 3 as the
    // zero-based current frame.
    m->ShowFrame(0);
    EXPECT_EQ(m->FrameCount(), 1);
    m->ShowFrame(3);
    EXPECT_EQ(m->FrameCount(), 4);
    EXPECT_EQ(m->CurrentFrame(), 3);
    m->FrameLabel = "intro";
    m->FrameActions().Stop();
    m->ShowFrame();
    auto& l = m->ObjectList();
    // Four ShowFrames, then the label, the script and the ShowFrame that closes their frame.
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(static_cast<TSWFObject*>(l[4].get())->TagID, 43);
    EXPECT_TRUE(dynamic_cast<TFlashActionScript*>(l[5].get()));
    EXPECT_EQ(static_cast<TSWFObject*>(l[6].get())->TagID, 1);
    EXPECT_TRUE(m->FrameLabel.empty());
    EXPECT_EQ(m->FrameActions().Actions().Count(), 0u);  // a new script for the next frame
    EXPECT_EQ(m->FindFrameIndex(0), 0);
    // Frame 2 is the second ShowFrame, at index 1. A number past the end gives the last ShowFrame,
    // at index 6.
    EXPECT_EQ(m->FindFrameIndex(2), 1);
    EXPECT_EQ(m->FindFrameIndex(9), 6);
}

TEST(FlashMovie, CharacterIdsFollowTheFactoryCalls) {
    auto m = Movie();
    TFlashSprite* a = m->AddSprite();
    m->ExportAssets("a", a->GetCharacterId());
    m->PlaceObject(a, 1);
    TFlashSprite* b = m->AddSprite();
    EXPECT_EQ(a->GetCharacterId(), 1);
    EXPECT_EQ(b->GetCharacterId(), 2);
    EXPECT_EQ(b->SpriteTag().SpriteID, 2);
    EXPECT_EQ(m->SpriteList().Count(), 2u);
    EXPECT_EQ(m->NextCharacterId(), 3);
}

TEST(FlashMovie, CharacterPastTheLastIdIsRefusedNotWrapped) {
    auto m = Movie();
    // Ids are 16 bits wide and start at 1, so this uses up the whole range. The next call has to
    // throw before it adds to the list, or the count below would change.
    for (int i = 1; i <= 65535; ++i) m->AddSprite();
    EXPECT_EQ(m->SpriteList().Count(), 65535u);
    EXPECT_THROW(m->AddSprite(), ESWFError);
    EXPECT_EQ(m->SpriteList().Count(), 65535u);
}

TEST(FlashMovie, VersionRaisedToTheContentAndNeverLowered) {
    auto m = Movie();
    m->SetVersion(6);
    TFlashSprite* s = m->AddSprite();
    // Blend mode 3 needs PlaceObject3, which came with version 8, so the version 6 asked for is
    // raised when the stream is made.
    m->PlaceObject(s, 1)->SetBlendMode(3);
    m->MakeStream();
    EXPECT_EQ(m->Version(), 8);
    auto low = Movie();
    low->SetVersion(8);
    low->ShowFrame();
    low->MakeStream();
    EXPECT_EQ(low->Version(), 8);
}

TEST(FlashMovie, PasswordAndBackgroundComeFirst) {
    auto m = Movie();
    m->ShowFrame();
    m->SetPassword("pw");
    m->BackgroundColor().SetRGB(0x102030);
    auto r = Reread(*m);
    // Background (9) and protection (24) go ahead of the frame although they were set after it.
    EXPECT_EQ(Codes(r->Tags), (std::vector<uint16_t>{9, 24, 1, 0}));
    EXPECT_GE(r->Version, 5);
    auto* p = dynamic_cast<TSWFProtect*>(r->Tags[1].get());
    ASSERT_TRUE(p);
    // The prefix of an MD5-crypt hash, so the password itself is not what the tag holds.
    EXPECT_EQ(p->Hash.substr(0, 3), "$1$");
}

TEST(FlashMovie, CorrectImageFillOffForGoodFromVersion8) {
    auto m = Movie();
    m->SetVersion(7);
    EXPECT_TRUE(m->CorrectImageFill());
    m->SetVersion(8);
    EXPECT_FALSE(m->CorrectImageFill());
    // Going back below 8 does not switch it on again, so the order of SetVersion calls matters.
    m->SetVersion(7);
    EXPECT_FALSE(m->CorrectImageFill());
}

TEST(FlashMovie, ProgressOfTheTagStream) {
    auto m = Movie();
    m->ShowFrame(4);
    std::vector<int> seen;
    m->OnProgress = [&](TBasedSWFStream*, int p, int stage) {
        if (stage == 1) seen.push_back(p);
    };
    m->MakeStream();
    // Four objects are written, so each adds a quarter. Other stages report through the same
    // callback and are filtered out above.
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100}));
}

TEST(FlashMovie, FileAttributesOnlyWhenAsked) {
    auto m = Movie();
    m->FileAttributes().HasMetadata = true;
    m->Metadata = "<rdf/>";
    m->ShowFrame();
    // Metadata is held back together with the attributes (69 and 77) until WriteFileAttributes is
    // set, even though both have been filled in.
    EXPECT_EQ(Codes(Reread(*m)->Tags), (std::vector<uint16_t>{1, 0}));
    m->WriteFileAttributes = true;
    EXPECT_EQ(Codes(Reread(*m)->Tags), (std::vector<uint16_t>{69, 77, 1, 0}));
    EXPECT_TRUE(m->HasMetadata());
}

// A placement with clip actions is written in the 32-bit event layout, so the movie needs version 6.
TEST(FlashMovie, Version5MovieWithClipActionsIsSavedAsVersion6) {
    auto m = Movie();
    TFlashSprite* s = m->AddSprite();
    TFlashPlaceObject* p = m->PlaceObject(s, 1);
    p->AddClipAction(ClipEventBit(ceEnterFrame))->Add<TSWFActionStop>();
    EXPECT_EQ(p->MinVersion(), 6);
    m->ShowFrame();
    auto r = Reread(*m);
    EXPECT_EQ(r->Version, 6);
    auto* placed = dynamic_cast<TSWFPlaceObject2*>(r->Tags[1].get());
    ASSERT_TRUE(placed && placed->PeekClipActions());
    ASSERT_EQ(placed->PeekClipActions()->Records.size(), 1u);
    EXPECT_EQ(placed->PeekClipActions()->Records[0]->EventFlags, ClipEventBit(ceEnterFrame));
}

TEST(FlashMovie, SavedPlainAndCompressedReadBackWithTheSameTags) {
    auto m = Movie();
    m->BackgroundColor().SetRGB(0xFFFFFF);
    TFlashSprite* s = m->AddSprite();
    s->FrameActions().Stop();
    s->ShowFrame();
    s->InitActions().Play();
    m->ExportAssets("S", s->GetCharacterId());
    TFlashPlaceObject* p = m->PlaceObject(s, 1);
    p->SetName("clip");
    // The filter is what makes the placement a PlaceObject3, code 70 in the list below, instead of
    // code 26.
    p->ShadowFilter();
    m->FrameLabel = "start";
    m->FrameActions().GotoFrame2(true, 0);
    m->ShowFrame();
    auto plain = Reread(*m);
    m->SetCompressed(true);
    auto packed = Reread(*m);
    EXPECT_EQ(plain->Signature, "FWS");
    EXPECT_EQ(packed->Signature, "CWS");
    ASSERT_EQ(Codes(plain->Tags), Codes(packed->Tags));
    EXPECT_EQ(Codes(plain->Tags), (std::vector<uint16_t>{9, 39, 59, 56, 70, 43, 12, 1, 0}));
    // The files differ in signature and packing, so the comparison goes tag by tag on the bytes
    // written again.
    for (size_t i = 0; i < plain->Tags.size(); ++i)
        EXPECT_EQ(ToHex(Written(*plain->Tags[i])), ToHex(Written(*packed->Tags[i]))) << i;
    EXPECT_EQ(plain->FrameCount, 1);
}

TEST(FlashMovie, MoveResourceBringsDefinitionsToTheTargetFrame) {
    auto m = Movie();
    // Makes a tag that has a code but no content: 6 is a bitmap and 14 a sound, which is enough
    // for sorting by kind.
    auto raw = [](uint16_t code) {
        auto t = std::make_unique<TSWFByteCodeTag>();
        t->TagIDFrom = code;
        return t;
    };
    m->ShowFrame();                                  // 0
    TFlashSprite* x = m->AddSprite();                // 1
    TSWFObject* bits = m->AddFlashObject(raw(6));    // 2
    m->ShowFrame();                                  // 3
    TSWFObject* sound = m->AddFlashObject(raw(14));  // 4
    m->ShowFrame();                                  // 5
    m->MoveResource(0, 1, 2);
    auto& l = m->ObjectList();
    // The bitmap and the sound now stand ahead of the sprite, though the sprite came first and the
    // sound was a frame later.
    EXPECT_EQ(l[1].get(), bits);
    EXPECT_EQ(l[2].get(), sound);
    EXPECT_EQ(l[3].get(), x);
}

TEST(FlashPlaceObject, WrittenAsPlaceObject2UnlessItNeedsPlaceObject3) {
    auto m = Movie();
    TFlashSprite* s = m->AddSprite();
    TFlashPlaceObject shadow(m.get(), 1, s);
    shadow.ShadowFilter();
    // The body is 31 bytes: flags, depth and character take 6, the filter count and filter type 2,
    // and the shadow itself 23.
    EXPECT_EQ(Written(shadow)[0] | (Written(shadow)[1] << 8), (70 << 6) | 31);
    EXPECT_EQ(shadow.MinVersion(), 8);
    TFlashPlaceObject plain(m.get(), 2, s);
    plain.SetName("n");
    plain.SetScale(2, 2);
    plain.ColorTransform().SetRedMultTerm(128);
    TBytes w = Written(plain);
    EXPECT_EQ((w[0] | (w[1] << 8)) >> 6, 26);
    EXPECT_EQ(plain.PlaceObjectTag().TagID, 26);
    EXPECT_EQ(plain.MinVersion(), 3);
    TFlashPlaceObject normal(m.get(), 3, s);
    normal.SetBlendMode(1);
    // Written is called for its effect, since the tag code is read after writing. Blend mode 1 is
    // the normal one and does not call for PlaceObject3.
    Written(normal);
    EXPECT_EQ(normal.PlaceObjectTag().TagID, 26);
    TFlashPlaceObject asked(m.get(), 4, s);
    // Just asking for a filter, even when none is found, selects PlaceObject3: 70 * 64 + 6 is
    // 0x1186, with a second flags byte.
    EXPECT_EQ(asked.FindFilter(0), nullptr);
    EXPECT_EQ(ToHex(Written(asked)), "86 11 02 00 04 00 01 00");
}

TEST(FlashPlaceObject, PositionAndTranslate) {
    auto m = Movie();
    TFlashSprite* s = m->AddSprite();
    TFlashPlaceObject fresh(m.get(), 1, s);
    fresh.SetPosition(0, 0);
    // A zero offset on a fresh placement adds no matrix, which keeps the tag short; once a scale
    // has made one, zero is stored in it.
    EXPECT_FALSE(fresh.PlaceObjectTag().HasMatrix);
    fresh.SetTranslate(0, 0);
    EXPECT_FALSE(fresh.PlaceObjectTag().HasMatrix);
    TFlashPlaceObject scaled(m.get(), 1, s);
    scaled.SetScale(2, 2);
    scaled.SetTranslate(0, 0);
    EXPECT_EQ(scaled.PlaceObjectTag().PeekMatrix()->TranslateX, 0);
    s->PlacementOffsetX = 7;
    TFlashPlaceObject pos(m.get(), 1, s);
    pos.SetPosition(10, 5);
    // 10 pixels are 200 twips, and the sprite's offset of 7 is added unscaled.
    EXPECT_EQ(pos.PlaceObjectTag().PeekMatrix()->TranslateX, 207);
    EXPECT_EQ(pos.PlaceObjectTag().PeekMatrix()->TranslateY, 100);
    auto tw = Movie(false);
    TFlashPlaceObject inTwips(tw.get(), 1, nullptr);
    inTwips.SetTranslate(10, 5);
    EXPECT_EQ(inTwips.PlaceObjectTag().PeekMatrix()->TranslateX, 10);
}

TEST(FlashPlaceObject, ShadowFromTheMovieSettings) {
    auto m = Movie();
    m->FilterSettings().Quality = 2;
    m->FilterSettings().HideObject = true;
    m->FilterSettings().Strength = 50;
    TFlashPlaceObject p(m.get(), 1, nullptr);
    TSWFDropShadowFilter* f = p.ShadowFilter();
    EXPECT_EQ(f->BlurX, 5);
    EXPECT_EQ(f->Distance, 5);
    EXPECT_DOUBLE_EQ(f->Angle, 45 * std::numbers::pi / 180);
    // The settings give strength in percent and the angle in degrees, while the filter holds a
    // fraction and radians. HideObject ends up as CompositeSource being off.
    EXPECT_DOUBLE_EQ(f->Strength, 0.5);
    EXPECT_EQ(f->Passes, 3);
    EXPECT_FALSE(f->CompositeSource);
    EXPECT_EQ(f->Color.RGBA(), 0xFF000000u);
    EXPECT_EQ(p.ShadowFilter(), f);
}

TEST(FlashPlaceObject, ClipActionsOfPlacedSprites) {
    auto m = Movie();
    TFlashSprite* s = m->AddSprite();
    TFlashPlaceObject onSprite(m.get(), 1, s);
    EXPECT_TRUE(onSprite.SpriteScript());
    // With true a missing record is created, and the lookup with false then finds the same one.
    // Event 40 is refused even so, and a placement without a sprite gets no record.
    TSWFClipActionRecord* r = onSprite.FindClipAction(ceLoad, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(onSprite.FindClipAction(ceLoad, false), r);
    EXPECT_EQ(onSprite.FindClipAction(40, true), nullptr);
    TFlashPlaceObject other(m.get(), 1, nullptr);
    EXPECT_EQ(other.FindClipAction(ceLoad, true), nullptr);
}

TEST(FlashSprite, FramelessSpriteGetsOneFrame) {
    auto m = Movie();
    TFlashSprite* s = m->AddSprite();
    EXPECT_EQ(ToHex(Written(*s)), "C8 09 01 00 01 00 40 00 00 00");
    EXPECT_EQ(s->FrameCount(), 1);
}

TEST(FlashSprite, ActionsBeforeLabelAndInitActionsAfterTheSprite) {
    auto m = Movie();
    TFlashSprite* s = m->AddSprite();
    s->FrameLabel = "a";
    s->FrameActions().Stop();
    s->ShowFrame();
    s->InitActions().Stop();
    // Inside a sprite the script (12) comes before the label (43), the reverse of a movie frame.
    // The init actions (59) follow the finished sprite as a tag of their own that names its id,
    // and they bring the minimum version to 6.
    EXPECT_EQ(ToHex(Written(*s)), "D0 09 01 00 01 00 02 03 07 00 C2 0A 61 00 40 00 00 00 C4 0E 01 00 07 00");
    EXPECT_EQ(s->MinVersion(), 6);
}

// Placing a definition that stands behind the sprite moves it, and what it uses, ahead of the sprite.
TEST(FlashSprite, PlacingMovesDefinitionsAheadWithWhatTheyUse) {
    auto m = Movie();
    TFlashSprite* outer = m->AddSprite();
    TFlashSprite* unrelated = m->AddSprite();
    TFlashSprite* inner = m->AddSprite();
    TFlashSprite* leaf = m->AddSprite();
    // The list goes from outer, unrelated, inner, leaf to outer, unrelated, leaf, inner, and the
    // next call makes it leaf, inner, outer, unrelated. Moving inner by itself would leave leaf
    // defined after its use.
    inner->PlaceObject(leaf, 1);   // leaf moves ahead of inner
    outer->PlaceObject(inner, 1);  // inner moves ahead of outer, taking leaf along
    m->PlaceObject(outer, 1);
    std::vector<TBasedSWFObject*> order;
    for (auto& o : m->ObjectList()) order.push_back(o.get());
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], leaf);
    EXPECT_EQ(order[1], inner);
    EXPECT_EQ(order[2], outer);
    EXPECT_EQ(order[3], unrelated);
    auto r = Reread(*m);
    EXPECT_TRUE(CheckDefinitionOrder(r->Tags).empty());
}

TEST(FlashSprite, DefinitionAlreadyAheadStaysWhereItIs) {
    auto m = Movie();
    TFlashSprite* leaf = m->AddSprite();
    TFlashSprite* outer = m->AddSprite();
    outer->PlaceObject(leaf, 1);
    EXPECT_EQ(m->ObjectList()[0].get(), leaf);
    EXPECT_EQ(m->ObjectList()[1].get(), outer);
}

}  // namespace
