/*
 * Turns a movie's header fields and its body into a file image, plain or compressed. Saving first
 * fixes the file length from the body and the computed header size, then writes the header, then
 * the body. In a compressed movie only the opening 8 bytes stay plain; the rest of the header and
 * the body go through one zlib stream.
 */
#include "swf/BasedSWFStream.h"

#include <zlib.h>

#include "base/core/AtomicFile.h"
#include "base/core/Numbers.h"

TBasedSWFStream::TBasedSWFStream() = default;

TBasedSWFStream::TBasedSWFStream(int32_t XMin, int32_t YMin, int32_t XMax, int32_t YMax, double FrameRate,
                                 bool UsePixels) {
    // Must come before UnitFactor, which depends on it: in pixels a width of 550 is stored as
    // 11000 twips, otherwise the numbers are taken as twips already.
    SetSystemCoord(UsePixels);
    int32_t f = UnitFactor();
    FRect = {XMin * f, YMin * f, XMax * f, YMax * f};
    SetFrameRate(FrameRate);
}

void TBasedSWFStream::SetVersion(uint8_t V) {
    // Compressed movies need version 6 or later, so asking for 5 while compression is on gives 6.
    FVersion = (FCompressed && V < 6) ? 6 : V;
    Changed();
}

void TBasedSWFStream::SetCompressed(bool V) {
    FCompressed = V;
    // Turning compression off again does not bring the lower version back.
    if (V && FVersion < 6) FVersion = 6;
    Changed();
}

void TBasedSWFStream::SetFrameRate(double V) {
    FFrameRate = FloatToWordFixed(V);
    Changed();
}

uint32_t TBasedSWFStream::HeaderSize() const {
    TSWFRectRec r = NormalizeSWFRect(FRect, false);
    uint32_t n = SignedBitsFor(MaxMagnitude(r.XMin, r.XMax, r.YMin, r.YMax), 1);
    // 12 is the 8 opening bytes plus frame rate and frame count. The rectangle is a 5-bit width
    // and four fields of n bits, rounded up to bytes: n = 15 gives 65 bits, 9 bytes, 21 in all.
    return 12 + (4 * n + 5 + 7) / 8;
}

void TBasedSWFStream::WriteHeader(TStream& Target, int Part) const {
    TBitsEngine be(&Target);
    if (Part == 0 || Part == 1) {
        be.WriteString(FSignature.substr(0, 3), false);
        be.WriteByte(FVersion);
        be.WriteDWord(FFileLength);
    }
    if (Part == 0 || Part == 2) {
        be.WriteRect(NormalizeSWFRect(FRect, false));
        be.WriteWord(FFrameRate);
        be.WriteWord(FFrameCount);
    }
}

void TBasedSWFStream::SaveToStream(TStream& Target) {
    // The length is that of the uncompressed movie in both cases, and has to be set before
    // WriteHeader puts it out.
    FFileLength = static_cast<uint32_t>(FBody.Size() + HeaderSize());
    FBody.SetPosition(0);
    if (FCompressed) {
        FSignature = "CWS";
        // Repeated here because SetVersionRaw can store a lower version without the check.
        if (FVersion < 6) FVersion = 6;
        WriteHeader(Target, 1);
        Compress(Target);
    } else {
        FSignature = "FWS";
        WriteHeader(Target, 0);
        if (FBody.Size()) Target.Write(FBody.Memory(), FBody.Bytes().size());
    }
}

void TBasedSWFStream::Compress(TStream& Target) {
    TMemoryStream head;
    WriteHeader(head, 2);
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw ESWFError("Compression error");
    struct Guard {
        z_stream* z;
        ~Guard() { deflateEnd(z); }
    } guard{&z};
    static constexpr size_t kOut = 65536;
    std::vector<uint8_t> out(kOut);
    const int64_t denom = FBody.Size() - 22;
    uint64_t consumed = 0;
    auto pump = [&](const uint8_t* data, size_t n, int flush) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(n);
        for (;;) {
            z.next_out = out.data();
            z.avail_out = kOut;
            uInt before = z.avail_in;
            int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) throw ESWFError("Compression error");
            consumed += before - z.avail_in;
            size_t produced = kOut - z.avail_out;
            if (produced) Target.Write(out.data(), produced);
            if (produced == kOut && OnProgress && denom > 0)
                OnProgress(this, static_cast<int>(Round(100.0 * consumed / denom)), 2);
            // A full output buffer may mean that zlib holds more, so a plain pump ends only when
            // the input is used up and room is left. The finishing one goes on until the stream's
            // end mark is out.
            if (flush == Z_FINISH ? rc == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0)) break;
        }
    };
    pump(head.Memory(), head.Bytes().size(), Z_NO_FLUSH);
    // Runs for an empty body too, since this call closes the stream.
    pump(FBody.Memory(), FBody.Bytes().size(), Z_FINISH);
}

void TBasedSWFStream::SaveToFile(const std::string& FileName) {
    // Through a temporary file beside it: a failed or killed write keeps the movie there before,
    // and the next write of the same movie removes what a killed one left.
    TMemoryStream file;
    // The whole movie is built in memory first, so a compression error leaves the file on disk
    // untouched.
    SaveToStream(file);
    std::string error;
    if (!SaveFileAtomic(FileName, file.Memory(), file.Bytes().size(), &error))
        throw ESWFError("Cannot write file \"" + FileName + "\": " + error);
}
