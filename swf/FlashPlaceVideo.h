#pragma once
// A placement of a video character that writes one video frame per timeline frame.
#include <functional>

#include "swf/FlashPlaceObject.h"
#include "swf/VideoTags.h"

class TFlashPlaceVideo : public TFlashPlaceObject {
public:
    TFlashPlaceVideo(TFlashMovie* owner, uint16_t depth, uint16_t videoId, TFLVData* flv);
    bool Loop = true;
    bool WithSound = false;
    int StartFrame = 0;
    uint16_t VideoId;
    TFLVData* FLV;  // not owned
    std::function<void(TFlashPlaceVideo*, TBitsEngine&)> OnBeforePlacing;
    std::function<void(TFlashPlaceVideo*, TBitsEngine&, int frame, uint16_t id, uint16_t depth)> OnReplaceWriting;
    // Writes what timeline frame t needs: stream head or block, the video frame and the placement.
    void WriteFrame(TBitsEngine& BE, int t);
    void WriteToStream(TBitsEngine& BE) override {}  // written frame by frame

private:
    static void WriteTagWithBytes(TBitsEngine& BE, TSWFDataObject& tag, const TFLVTagEntry& e, const TFLVData& flv);
};
