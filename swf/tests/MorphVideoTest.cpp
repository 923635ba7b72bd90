/*
 * Covers morph shapes and video, from single tags to a video placed in a movie.
 * MorphVideoTagVectors supplies rows of builder and expected bytes for the shared parameterised
 * tests. The separate tests check version rules, index wrapping, conversion between the two morph
 * shape kinds, and the tag sequence a placed video produces over several timeline frames.
 */
#include <gtest/gtest.h>

#include "MediaTagVectors.h"
#include "swf/MorphShapes.h"
#include "swf/VideoTags.h"
#include "MovieTagWalk.h"
#include "swf/FlashPlaceVideo.h"

std::vector<TTagVector> MorphVideoTagVectors() {
    std::vector<TTagVector> v;
    v.push_back({"MorphNoEdges",
                 [] {
                     auto m = std::make_unique<TSWFDefineMorphShape>();
                     // The offset 04 counts from just after itself to the end edges: one byte each
                     // for the fill and line counts, and two for the empty start edges.
                     m->CharacterId = 1;
                     return std::unique_ptr<TSWFObject>(std::move(m));
                 },
                 Hex("8E 0B 01 00 00 00 04 00 00 00 00 00 00 00 00 00")});
    v.push_back({"MorphGradient3",
                 [] {
                     auto m = std::make_unique<TSWFDefineMorphShape>();
                     m->CharacterId = 2;
                     auto g = std::make_unique<TSWFMorphGradientFill>();
                     for (uint8_t r : {0, 100, 200}) {
                         TSWFMorphGradientRecord rec;
                         // Both ratios are equal, so each value, such as 64 for 100, appears twice
                         // in its ten-byte record: ratio and RGBA for the start, then for the end.
                         // The offset is 0x26 = 38: 35 bytes of fills, 1 for the line count and 2
                         // for the start edges, which begin with 10 because one fill style needs
                         // one fill bit.
                         rec.StartRatio = rec.EndRatio = r;
                         rec.StartColor.SetRGBA(0xFF0000FF);
                         rec.EndColor.SetRGBA(0xFFFF0000);
                         g->Records.push_back(rec);
                     }
                     m->MorphFillStyles.push_back(std::move(g));
                     return std::unique_ptr<TSWFObject>(std::move(m));
                 },
                 Hex("B0 0B 02 00 00 00 26 00 00 00 01 10 00 00 03 "
                     "00 FF 00 00 FF 00 00 00 FF FF 64 FF 00 00 FF 64 00 00 FF FF C8 FF 00 00 FF C8 00 00 FF FF "
                     "00 10 00 00 00")});
    v.push_back({"Morph2NoLines",
                 [] {
                     auto m = std::make_unique<TSWFDefineMorphShape2>();
                     m->CharacterId = 3;
                     return std::unique_ptr<TSWFObject>(std::move(m));
                 },
                 Hex("11 15 03 00 00 00 00 00 00 04 00 00 00 00 00 00 00 00 00")});
    v.push_back({"MorphEdgesBothHalves",
                 [] {
                     auto m = std::make_unique<TSWFDefineMorphShape>();
                     m->CharacterId = 4;
                     // A vertical edge of 5 packs as 11 0010 0 1 0101, the C9 50; the horizontal 7
                     // below differs in the direction bit and gives C8 70. Each half is four bytes
                     // long, so the offset is 2 + 4 = 6.
                     m->StartEdges.push_back(std::make_unique<TSWFStraightEdgeRecord>(0, 5));
                     m->EndEdges.push_back(std::make_unique<TSWFStraightEdgeRecord>(7, 0));
                     return std::unique_ptr<TSWFObject>(std::move(m));
                 },
                 Hex("92 0B 04 00 00 00 06 00 00 00 00 00 00 C9 50 00 00 C8 70 00")});
    v.push_back({"VideoStream",
                 [] {
                     auto s = std::make_unique<TSWFDefineVideoStream>();
                     s->CharacterId = 1;
                     s->NumFrames = 10;
                     s->Width = 320;
                     s->Height = 240;
                     // Deblocking sits above the smoothing bit: 2 shifted left by one, plus 1, is
                     // the 05 in the output.
                     s->VideoFlagsDeblocking = 2;
                     s->VideoFlagsSmoothing = true;
                     s->CodecID = 2;
                     return std::unique_ptr<TSWFObject>(std::move(s));
                 },
                 Hex("3F 0F 0A 00 00 00 01 00 0A 00 40 01 F0 00 05 02")});
    v.push_back({"VideoFrame",
                 [] {
                     auto f = std::make_unique<TSWFVideoFrame>();
                     f->StreamId = 1;
                     f->FrameNum = 2;
                     uint8_t b = 0xAB;
                     f->AppendData(&b, 1);
                     return std::unique_ptr<TSWFObject>(std::move(f));
                 },
                 Hex("45 0F 01 00 02 00 AB")});
    return v;
}

TEST(VideoTags, VersionByCodecAndAudioIndexWraps) {
    TSWFDefineVideoStream s;
    s.CodecID = 3;
    EXPECT_EQ(s.MinVersion(), 7);
    s.CodecID = 2;
    EXPECT_EQ(s.MinVersion(), 6);
    TFLVData flv;
    // AudioTags has not been set yet, and the count must still be 0.
    EXPECT_EQ(flv.AudioCount(), 0u);
    flv.AudioTags = std::make_unique<std::vector<TFLVTagEntry>>(std::vector<TFLVTagEntry>{{10, 1}, {20, 2}});
    // Two entries exist, so index 2 wraps to entry 0.
    EXPECT_EQ(flv.Audio(2).Position, 10);
    // 0x2F splits into format 2 (four bits), rate 3 (two bits), then the 16-bit and stereo bits.
    flv.SoundHeader().Flags = 0x2F;
    EXPECT_EQ(flv.SoundHeader().SoundFormat(), 2);
    EXPECT_EQ(flv.SoundHeader().SoundRate(), 3);
    EXPECT_TRUE(flv.SoundHeader().Is16Bit());
    EXPECT_TRUE(flv.SoundHeader().IsStereo());
}

TEST(MorphShapes, Morph2TurnsFirstKindLineStylesIntoSecondKind) {
    TSWFDefineMorphShape m;
    m.StartBounds.SetRect(0, 10, 0, 20);
    auto l = std::make_unique<TSWFMorphLineStyle>();
    l->StartWidth = 20;
    m.MorphLineStyles.push_back(std::move(l));
    TSWFDefineMorphShape2 m2;
    m2.Assign(m);
    ASSERT_TRUE(dynamic_cast<TSWFMorphLineStyle2*>(m2.MorphLineStyles[0].get()));
    EXPECT_EQ(m2.MorphLineStyles[0]->StartWidth, 20);
    // The source has no edge bounds; the copy takes them from StartBounds, whose second argument
    // is the right edge.
    EXPECT_EQ(m2.StartEdgeBounds.XMax(), 10);
}

TEST(PlacedVideo, OneVideoFramePerTimelineFrameLooping) {
    TFLVData flv;
    flv.File = {0xA0, 0xA1, 0xB0};
    // Entries are an offset into File and a size: the first frame is A0 A1, the second B0.
    flv.VideoFrames = {{0, 2}, {2, 1}};
    TFlashMovie m(0, 0, 100, 100, 12, true);
    // The video keeps a pointer to flv, which is declared before the movie and so outlives it.
    auto v = std::make_unique<TFlashPlaceVideo>(&m, 1, 7, &flv);
    m.PlacedVideos().push_back(std::move(v));
    m.ShowFrame(3);
    auto tags = MovieTags(m);
    std::vector<uint16_t> codes;
    for (auto& t : tags) codes.push_back(t.Code);
    // Each timeline frame gives a video frame (61), a placement (26) and a show-frame tag (1); 0
    // ends the movie. Two video frames over three timeline frames make the third start again at
    // frame 0.
    EXPECT_EQ(codes, (std::vector<uint16_t>{61, 26, 1, 61, 26, 1, 61, 26, 1, 0}));
    EXPECT_EQ(ToHex(tags[0].Body), "07 00 00 00 A0 A1");
    EXPECT_EQ(ToHex(tags[3].Body), "07 00 01 00 B0");
    EXPECT_EQ(tags[4].Body[0] & 0x11, 0x11);  // move and ratio
    EXPECT_EQ(ToHex(tags[6].Body), "07 00 00 00 A0 A1");
    m.PlacedVideos()[0]->Loop = false;
    // The movie must be built again for Loop to take effect. Both video frames are used up after
    // tags 0 to 5, so the third timeline frame holds only its show-frame tag.
    tags = MovieTags(m);
    EXPECT_EQ(tags[6].Code, 1);  // the video has ended
}
