/*
 * Turns an FLV video into the tags that a timeline frame needs. WriteFrame maps the timeline frame
 * to an FLV frame, then writes the optional sound, the video frame and a placement whose ratio
 * selects that frame. OnReplaceWriting takes over the whole output, while OnBeforePlacing runs
 * just ahead of the placement.
 */
#include "swf/FlashPlaceVideo.h"

#include <cmath>

#include "base/core/Numbers.h"
#include "swf/FlashMovie.h"
#include "swf/SoundFileReaders.h"
#include "swf/SoundTags.h"

TFlashPlaceVideo::TFlashPlaceVideo(TFlashMovie* owner, uint16_t depth, uint16_t videoId, TFLVData* flv)
    : TFlashPlaceObject(owner, depth, nullptr), VideoId(videoId), FLV(flv) {
    PlaceObjectTag().SetCharacterId(videoId);
}

void TFlashPlaceVideo::WriteTagWithBytes(TBitsEngine& BE, TSWFDataObject& tag, const TFLVTagEntry& e,
                                         const TFLVData& flv) {
    // An entry that starts outside the file adds no bytes, but its tag is still written. One that
    // runs past the end is cut: position 90 and size 20 in a 100-byte file give 10 bytes.
    if (e.Position >= 0 && size_t(e.Position) <= flv.File.size()) {
        size_t n = std::min<size_t>(e.Size, flv.File.size() - size_t(e.Position));
        tag.AppendData(flv.File.data() + e.Position, n);
    }
    tag.WriteToStream(BE);
}

void TFlashPlaceVideo::WriteFrame(TBitsEngine& BE, int t) {
    if (!FLV || t < StartFrame) return;
    int n = int(FLV->FrameCount());
    int r = t - StartFrame;
    if (!Loop && r >= n) return;
    // With 10 frames and StartFrame 5, timeline frame 17 gives r = 12, which wraps to 2. The max
    // keeps an empty video from dividing by zero.
    r %= std::max(n, 1);
    if (OnReplaceWriting) {
        OnReplaceWriting(this, BE, t - StartFrame, VideoId, PlaceObjectTag().Depth);
        return;
    }
    // Ratio and move flag go on a copy, so this placement stays unchanged for later frames.
    TFlashPlaceObject temp(Owner(), PlaceObjectTag().Depth, nullptr);
    temp.Assign(*this);
    temp.PlaceObjectTag().SetCharacterId(VideoId);
    if (t == StartFrame) {
        temp.SetRatio(0);
        if (WithSound) {
            TSHeader& h = FLV->SoundHeader();
            TSWFSoundStreamHead head;
            head.StreamSoundCompression = h.SoundFormat();
            head.StreamSoundRate = h.SoundRate();
            head.StreamSoundSize = h.Is16Bit();
            head.StreamSoundType = h.IsStereo();
            head.PlaybackSoundRate = head.StreamSoundRate;
            head.PlaybackSoundSize = head.StreamSoundSize;
            head.PlaybackSoundType = head.StreamSoundType;
            double fps = Owner() ? Owner()->FrameRate() : 12;
            head.StreamSoundSampleCount = uint16_t(Round(SWFRateOfCode(h.SoundRate()) / (fps > 0 ? fps : 12)));
            head.WriteToStream(BE);
        }
    } else {
        temp.SetMove(true);
        temp.SetRatio(uint16_t(r));
    }
    // The audio of this frame: the FLV's audio tag for it (a shorter sound repeats).
    if (WithSound && FLV->AudioCount() > 0) {
        TSWFSoundStreamBlock block;
        WriteTagWithBytes(BE, block, FLV->Audio(size_t(r)), *FLV);
    }
    if (n > 0) {
        TSWFVideoFrame frame;
        frame.StreamId = VideoId;
        frame.FrameNum = uint16_t(r);
        WriteTagWithBytes(BE, frame, FLV->Frame(size_t(r)), *FLV);
    }
    if (OnBeforePlacing) OnBeforePlacing(this, BE);
    temp.TFlashPlaceObject::WriteToStream(BE);
}
