// Sample data of sound files written into sound tags.
#include <algorithm>
#include <cstring>

#include "swf/BitsEngine.h"
#include "swf/SoundFileReaders.h"

// Each call builds its own encoder, so its output begins a new packet with a raw first sample and
// step index. Dividing by the channel count gives whole frames, so an odd last value in a stereo
// buffer is dropped.
void EncodeSWFADPCM16(TBitsEngine& be, const std::vector<int16_t>& samples, bool flush, bool writeCodeSize, bool stereo,
                      int bits) {
    TSWFADPCMEncoder enc([&be](uint32_t v, int n) { be.WriteBits(v, uint32_t(n)); }, bits, stereo);
    if (writeCodeSize) enc.WriteCodeSize();
    enc.Encode(samples.data(), samples.size() / (stereo ? 2 : 1));
    if (flush) be.FlushLastByte();
}

void EncodeSWFADPCM(TBitsEngine& be, const uint8_t* src, size_t byteCount, bool flush, bool writeCodeSize, bool stereo,
                    bool is16Bit, int bits) {
    EncodeSWFADPCM16(be, BytesToPCM16(src, byteCount, is16Bit), flush, writeCodeSize, stereo, bits);
}

void TWaveReader::WritePCMBlock(TBitsEngine& be, uint32_t n, bool loop, int bits) {
    // Unsigned 8-bit PCM is silent at 0x80 and 16-bit at 0, so whatever stays unfilled plays as
    // silence.
    std::vector<uint8_t> block(n, BitsPerSample == 8 ? 0x80 : 0);
    const uint8_t* data = FFile.Data() + DataOffset;
    size_t filled = 0;
    // Without the DataSize test, a looping call on empty data would rewind and copy zero bytes
    // forever.
    while (filled < n && DataSize > 0) {
        if (Position >= DataSize) {
            if (!loop) break;
            Position = 0;
        }
        size_t take = std::min<size_t>(n - filled, DataSize - Position);
        std::memcpy(block.data() + filled, data + Position, take);
        filled += take;
        Position += uint32_t(take);
    }
    if (bits == 0) {
        // Raw PCM is copied as whole bytes, so a partly filled byte is closed first.
        be.FlushLastByte();
        be.WriteBytes(block.data(), block.size());
    } else {
        EncodeSWFADPCM(be, block.data(), block.size(), true, true, Channels == 2, BitsPerSample != 8, bits);
    }
}

void TWaveReader::WriteMSADPCMSound(TBitsEngine& be, int bits) {
    EncodeSWFADPCM16(be, DecodePCM16(), true, true, Channels == 2, bits);
}

void TWaveReader::WriteMSADPCMBlock(TBitsEngine& be, uint32_t samples, bool loop, int bits) {
    // The samples argument counts frames, while want counts interleaved values: 1000 stereo frames
    // need 2000.
    const size_t want = size_t(samples) * std::max<int>(Channels, 1);
    const uint16_t align = ADPCM.BlockAlign;
    bool rewound = false;
    while (FCarry.size() < want && align > 0 && DataSize > 0) {
        if (FBlockPos + align > DataSize) {  // a short last block is skipped
            // A second rewind with no block decoded in between means that no whole block fits in
            // the data, so the loop must end.
            if (!loop || rewound) break;
            FBlockPos = 0;
            rewound = true;
            continue;
        }
        DecodeMSADPCMBlock(DataOffset + FBlockPos, align, FCarry);
        FBlockPos += align;
        rewound = false;
    }
    // Blocks are decoded whole, so what exceeds this request stays in FCarry and opens the next
    // one.
    std::vector<int16_t> out(FCarry.begin(), FCarry.begin() + long(std::min(want, FCarry.size())));
    FCarry.erase(FCarry.begin(), FCarry.begin() + long(out.size()));
    out.resize(want, 0);
    EncodeSWFADPCM16(be, out, true, true, Channels == 2, bits);
}

int TWaveReader::WriteMP3Frames(TBitsEngine& be, int first, bool loop, int count) {
    be.FlushLastByte();
    const auto& frames = MPEG ? MPEG->FrameList : std::vector<TMP3FrameInfo>();
    int written = 0;
    size_t i = size_t(std::max(first, 0));
    bool wrapped = false;
    while (written < count) {
        if (i >= frames.size()) {
            // Reaching the end twice without meeting an audio frame ends the loop, which would
            // otherwise never finish.
            if (!loop || wrapped || frames.empty()) break;
            i = 0;
            wrapped = true;
            continue;
        }
        const TMP3FrameInfo& f = frames[i++];
        if (!f.Audio) continue;
        wrapped = false;
        size_t pos = size_t(f.Position);
        // A last frame cut off by the end of the file is padded with zeros to the size its header
        // implies.
        size_t have = pos < FFile.Size() ? std::min<size_t>(f.Size, FFile.Size() - pos) : 0;
        if (have) be.WriteBytes(FFile.Data() + pos, have);
        for (size_t k = have; k < f.Size; ++k) be.WriteByte(0);
        ++written;
    }
    for (int k = written; k < count; ++k)
        for (uint16_t b = 0; b < FrameSize; ++b) be.WriteByte(0);
    // The index after the last frame taken, to be passed as first in the next call to continue the
    // stream.
    return int(i);
}
