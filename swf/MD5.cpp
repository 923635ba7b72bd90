/*
 * Computes MD5 digests and builds salted password strings from them. Update gathers bytes in a
 * 64-byte buffer and runs Transform on each full block, and Final pads the message, then writes
 * out the state. MD5Crypt chains many short-lived contexts, feeding each digest into the next. A
 * context serves one message: Final leaves the padded state behind, so another message needs a new
 * context.
 */
#include "swf/MD5.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {
constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kS[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                        14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                        4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};
// Shifting by 32 would be undefined for c = 0, but the counts in kS run from 4 to 23.
inline uint32_t Rol(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }
// Exactly 64 characters, so any six-bit value is a valid index.
const char kAlphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}  // namespace

TMD5Context::TMD5Context() : FState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void TMD5Context::Transform(const uint8_t Block[64]) {
    uint32_t m[16];
    // Assembles little-endian words whatever the host byte order. The top byte is cast to unsigned
    // first, so that its shift cannot overflow a signed int.
    for (int i = 0; i < 16; ++i)
        m[i] = Block[i * 4] | (Block[i * 4 + 1] << 8) | (Block[i * 4 + 2] << 16) |
            (static_cast<uint32_t>(Block[i * 4 + 3]) << 24);
    uint32_t a = FState[0], b = FState[1], c = FState[2], d = FState[3];
    // Four rounds of 16 steps, each with its own mixing function f and message order g. In the
    // second round, i = 16 picks word 1 and i = 17 picks word 6.
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t t = d;
        d = c;
        c = b;
        b = b + Rol(a + f + kT[i] + m[g], kS[i]);
        a = t;
    }
    FState[0] += a;
    FState[1] += b;
    FState[2] += c;
    FState[3] += d;
}

void TMD5Context::Update(const void* Data, size_t Count) {
    const uint8_t* p = static_cast<const uint8_t*>(Data);
    // Bytes left in the buffer from earlier calls, derived from the total so no separate fill
    // counter is needed. It must be read before FCount grows.
    size_t have = FCount % 64;
    FCount += Count;
    while (Count > 0) {
        size_t n = std::min<size_t>(64 - have, Count);
        std::memcpy(FBuffer + have, p, n);
        have += n;
        p += n;
        Count -= n;
        if (have == 64) {
            Transform(FBuffer);
            have = 0;
        }
    }
}

void TMD5Context::Final(uint8_t Digest[16]) {
    // Taken before padding, because Update also counts the padding bytes.
    uint64_t bits = FCount * 8;
    uint8_t pad = 0x80;
    // Padding ends 8 bytes short of a block to leave room for the length. A 3-byte message gets
    // 0x80 and 52 zeros to reach 56; a 60-byte one runs on to 120 and fills a second block.
    Update(&pad, 1);
    uint8_t zero = 0;
    while (FCount % 64 != 56) Update(&zero, 1);
    uint8_t len[8];
    for (int i = 0; i < 8; ++i) len[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(len, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) Digest[i * 4 + j] = static_cast<uint8_t>(FState[i] >> (8 * j));
}

std::string MD5Crypt(const std::string& Password, const std::string& Salt, const std::function<uint32_t()>& Random) {
    const std::string magic = "$1$";
    std::string salt = Salt;
    if (salt.compare(0, 3, magic) == 0) salt.erase(0, 3);
    // A longer salt is cut to two characters, so "$1$abcd" becomes "ab". A single character is
    // discarded and both are drawn anew.
    if (salt.size() >= 2) {
        salt.resize(2);
    } else {
        std::random_device rd;
        auto draw = [&]() -> uint32_t { return Random ? Random() : rd(); };
        salt = {kAlphabet[draw() % 64], kAlphabet[draw() % 64]};
    }
    uint8_t fin[16];
    {
        TMD5Context alt;
        alt.Update(Password);
        alt.Update(salt);
        alt.Update(Password);
        alt.Final(fin);
    }
    TMD5Context ctx;
    ctx.Update(Password);
    ctx.Update(magic);
    ctx.Update(salt);
    // Feeds as many digest bytes as the password has, repeating the digest: 20 characters take 16
    // bytes, then 4.
    for (size_t pl = Password.size(); pl > 0; pl -= std::min<size_t>(pl, 16)) ctx.Update(fin, std::min<size_t>(pl, 16));
    // Walks the bits of the length from the lowest. Length 5 adds a zero byte, the first password
    // character, then a zero byte.
    for (size_t i = Password.size(); i; i >>= 1) {
        if (i & 1) {
            uint8_t z = 0;
            ctx.Update(&z, 1);
        } else {
            ctx.Update(Password.data(), Password.empty() ? 0 : 1);
        }
    }
    ctx.Final(fin);
    // The order of the inputs varies with i, and must stay exact for existing strings to match.
    // Round 0 hashes digest and password; round 1 hashes password, salt, password and digest.
    for (int i = 0; i < 1000; ++i) {
        TMD5Context c;
        if (i & 1) c.Update(Password);
        else c.Update(fin, 16);
        if (i % 3) c.Update(salt);
        if (i % 7) c.Update(Password);
        if (i & 1) c.Update(fin, 16);
        else c.Update(Password);
        c.Final(fin);
    }
    std::string out = magic + salt + "$";
    // Emits the lowest six bits first, so v = 65 with n = 4 gives "//..".
    auto to64 = [&](uint32_t v, int n) {
        while (n-- > 0) {
            out += kAlphabet[v & 0x3f];
            v >>= 6;
        }
    };
    // The digest bytes are interleaved in a fixed order. Five groups of four characters and a last
    // one of two make 22, for a string of 28 in all.
    to64((fin[0] << 16) | (fin[6] << 8) | fin[12], 4);
    to64((fin[1] << 16) | (fin[7] << 8) | fin[13], 4);
    to64((fin[2] << 16) | (fin[8] << 8) | fin[14], 4);
    to64((fin[3] << 16) | (fin[9] << 8) | fin[15], 4);
    to64((fin[4] << 16) | (fin[10] << 8) | fin[5], 4);
    to64(fin[11], 2);
    return out;
}
