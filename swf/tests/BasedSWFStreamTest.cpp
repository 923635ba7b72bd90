#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "SWFTestUtil.h"
#include "swf/BasedSWFStream.h"

namespace {

namespace fs = std::filesystem;

// Stubs the overrides so that a movie can be created; what gets saved is then the header plus the
// raw bytes given to SetBody. SetBody clears first, so a second call replaces the body.
struct TTestMovie : TBasedSWFStream {
    using TBasedSWFStream::TBasedSWFStream;
    int FindFrameIndex(int) override { return 0; }
    void MakeStream() override {}
    void MoveResource(int, int, int) override {}
    void SetBody(const TBytes& B) {
        Body().Clear();
        Body().Write(B.data(), B.size());
    }
};

TBytes ReadFile(const fs::path& P) {
    std::ifstream f(P, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(f), {});
}

TBytes Inflate(const TBytes& In) {
    // uncompress cannot grow its buffer, so the room is estimated up front. n goes in as the
    // capacity and comes back as the real size.
    TBytes out(In.size() * 20 + 1024);
    uLongf n = out.size();
    EXPECT_EQ(uncompress(out.data(), &n, In.data(), In.size()), Z_OK);
    out.resize(n);
    return out;
}

// Bytes that do not compress, so the compressor fills its output buffers.
TBytes NoisyBytes(size_t N, uint32_t Seed) {
    TBytes b(N);
    for (auto& v : b) {
        // The product wraps modulo 2^32, so a seed always gives the same bytes. Bits 16 to 23 are
        // taken because the low bits of such a generator repeat quickly; seed 1 gives 0xC6 first.
        Seed = Seed * 1103515245 + 12345;
        v = static_cast<uint8_t>(Seed >> 16);
    }
    return b;
}

struct TTempDir {
    // Process id and test name keep parallel runs apart. Create this only inside a running test,
    // since current_test_info() is null elsewhere.
    fs::path P = fs::temp_directory_path() /
        ("swfstream-" + std::to_string(::getpid()) + "-" +
         testing::UnitTest::GetInstance()->current_test_info()->name());
    TTempDir() { fs::create_directories(P); }
    ~TTempDir() { fs::remove_all(P); }
};

TEST(BasedSWFStream, PixelAndTwipsHeaders) {
    TTestMovie px(0, 0, 1340, 640, 12, true);
    // Pixels become twips at 20 each: 1340 * 20 = 26800. That needs 16 signed bits, so the
    // rectangle takes 5 + 4 * 16 = 69 bits, or 9 bytes, and the header 8 + 9 + 4 = 21. Unscaled,
    // 1340 fits 12 bits, giving 53 bits, 7 bytes and a header of 19.
    EXPECT_EQ(px.FrameRect().Right, 26800);
    EXPECT_EQ(px.FrameRect().Bottom, 12800);
    EXPECT_EQ(px.HeaderSize(), 21u);
    EXPECT_EQ(px.GetWidth(), 1340);
    EXPECT_EQ(px.GetHeight(), 640);
    TTestMovie tw(0, 0, 1340, 640, 12, false);
    EXPECT_EQ(tw.HeaderSize(), 19u);
    EXPECT_EQ(tw.Version(), 5);
    EXPECT_EQ(tw.FrameRateWord(), 0x0C00);
}

TEST(BasedSWFStream, VersionFollowsCompression) {
    TTestMovie m(0, 0, 10, 10, 12, true);
    m.SetCompressed(true);
    EXPECT_EQ(m.Version(), 6);
    m.SetVersion(4);
    // Compression holds the version at 6 or above. Turning it off does not restore the earlier
    // number, but a lower one is accepted again.
    EXPECT_EQ(m.Version(), 6);
    m.SetCompressed(false);
    EXPECT_EQ(m.Version(), 6);
    m.SetVersion(4);
    EXPECT_EQ(m.Version(), 4);
}

TEST(BasedSWFStream, PlainFileLayout) {
    TTestMovie m(0, 0, 1340, 640, 12, true);
    m.SetFrameCount(2);
    m.SetBody(Hex("40 00 00 00"));
    TMemoryStream out;
    m.SaveToStream(out);
    // The length 0x19 is 25: 21 header bytes plus 4 of body. Rate and frame count are
    // little-endian, so 12 fps is 00 0C.
    TBytes expect = Concat(
        {Hex("'FWS' 05 19 00 00 00"), Hex("80 00 03 45 80 00 01 90 00"), Hex("00 0C 02 00"), Hex("40 00 00 00")});
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(expect));
    EXPECT_EQ(m.FileLength(), out.Bytes().size());
    EXPECT_EQ(m.Signature(), "FWS");
}

TEST(BasedSWFStream, CompressedFileInflatesToThePlainRest) {
    TTestMovie m(0, 0, 100, 100, 24, true);
    TBytes body(5000);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7);
    m.SetBody(body);
    TMemoryStream plain;
    m.SaveToStream(plain);
    m.SetCompressed(true);
    TMemoryStream packed;
    m.SaveToStream(packed);
    const TBytes& c = packed.Bytes();
    EXPECT_EQ(std::string(c.begin(), c.begin() + 3), "CWS");
    EXPECT_EQ(c[3], 6);
    uint32_t len = c[4] | (c[5] << 8) | (c[6] << 16) | (c[7] << 24);
    // Only the part after the first 8 bytes is packed, and the length field counts the unpacked
    // file. The comparison skips those 8 bytes because signature and version differ.
    TBytes rest = Inflate(TBytes(c.begin() + 8, c.end()));
    EXPECT_EQ(rest.size() + 8, len);
    EXPECT_EQ(len, plain.Bytes().size());
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), plain.Bytes().begin() + 8));
}

TEST(BasedSWFStream, ProgressAfterEachFullOutputBuffer) {
    TTestMovie m(0, 0, 10, 10, 12, true);
    m.SetBody(NoisyBytes(400000, 1));
    m.SetCompressed(true);
    std::vector<int> seen;
    m.OnProgress = [&](TBasedSWFStream*, int p, int stage) {
        EXPECT_EQ(stage, 2);
        seen.push_back(p);
    };
    TMemoryStream out;
    m.SaveToStream(out);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    seen.clear();
    // A thousand zeros pack into too little output to fill a buffer, so the callback stays silent.
    m.SetBody(TBytes(1000, 0));
    m.SaveToStream(out);
    EXPECT_TRUE(seen.empty());
}

TEST(BasedSWFStream, SaveOverALongerFileLeavesNoStaleTail) {
    TTempDir dir;
    fs::path f = dir.P / "m.swf";
    // The temporary stream closes at the end of this statement, so the long file is on disk before
    // the save.
    std::ofstream(f, std::ios::binary) << std::string(10000, 'x');
    TTestMovie m(0, 0, 10, 10, 12, true);
    m.SetBody(Hex("00 00"));
    m.SaveToFile(f.string());
    TBytes b = ReadFile(f);
    EXPECT_EQ(b.size(), m.FileLength());
    // One directory entry means that the save left no helper file beside the movie.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.P), fs::directory_iterator()), 1);
}

// A save that fails half way keeps the old movie and leaves no temporary file.
TEST(BasedSWFStream, FailedSaveKeepsTheOldMovie) {
    TTempDir dir;
    fs::path f = dir.P / "gallery.swf";
    std::ofstream(f, std::ios::binary) << "old movie";
    TTestMovie m(0, 0, 10, 10, 12, true);
    m.SetBody(NoisyBytes(300000, 7));
    m.SetCompressed(true);
    // The throw comes from inside compression, which is why the body must be large and noisy: a
    // small one would never reach the callback.
    m.OnProgress = [](TBasedSWFStream*, int, int) { throw ESWFError("disk full"); };
    EXPECT_THROW(m.SaveToFile(f.string()), ESWFError);
    TBytes b = ReadFile(f);
    EXPECT_EQ(std::string(b.begin(), b.end()), "old movie");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.P), fs::directory_iterator()), 1);
    EXPECT_THROW(m.SaveToFile((dir.P / "missing" / "x.swf").string()), ESWFError);
}

}  // namespace
