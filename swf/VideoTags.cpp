/*
 * Copies, reads and writes the tags that declare a video stream and carry its frames. Fields are
 * read in the order they are written, and a frame names its stream through StreamId.
 */
#include "swf/VideoTags.h"

void TSWFDefineVideoStream::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    // Own fields are copied just from a source of this class; another kind passes on the base part
    // alone.
    if (auto* s = dynamic_cast<const TSWFDefineVideoStream*>(&Source)) {
        CharacterId = s->CharacterId;
        NumFrames = s->NumFrames;
        Width = s->Width;
        Height = s->Height;
        VideoFlagsDeblocking = s->VideoFlagsDeblocking;
        VideoFlagsSmoothing = s->VideoFlagsSmoothing;
        CodecID = s->CodecID;
    }
}

void TSWFDefineVideoStream::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    BE.WriteWord(NumFrames);
    BE.WriteWord(Width);
    BE.WriteWord(Height);
    BE.WriteBits(0, 5);
    BE.WriteBits(VideoFlagsDeblocking, 2);
    BE.WriteBit(VideoFlagsSmoothing);
    BE.WriteByte(CodecID);
}

void TSWFDefineVideoStream::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    NumFrames = BE.ReadWord();
    Width = BE.ReadWord();
    Height = BE.ReadWord();
    uint8_t f = BE.ReadByte();
    VideoFlagsDeblocking = (f >> 1) & 7;
    VideoFlagsSmoothing = f & 1;
    CodecID = BE.ReadByte();
}

void TSWFVideoFrame::Assign(const TBasedSWFObject& Source) {
    TSWFDataObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFVideoFrame*>(&Source)) {
        StreamId = s->StreamId;
        FrameNum = s->FrameNum;
    }
}

void TSWFVideoFrame::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(StreamId);
    BE.WriteWord(FrameNum);
    WriteData(BE);
}

void TSWFVideoFrame::ReadFromStream(TBitsEngine& BE) {
    StreamId = BE.ReadWord();
    FrameNum = BE.ReadWord();
    // No length is stored for the frame data: whatever remains after the two numbers belongs to
    // it. The stream must therefore end where the tag does.
    ReadData(BE, BE.BitsStream->Remaining());
}
