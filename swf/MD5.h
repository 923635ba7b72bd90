#pragma once
#include <cstdint>
#include <functional>
#include <string>

// MD5 message digest (RFC 1321).
class TMD5Context {
public:
    TMD5Context();
    void Update(const void* Data, size_t Count);
    void Update(const std::string& S) { Update(S.data(), S.size()); }
    void Final(uint8_t Digest[16]);

private:
    void Transform(const uint8_t Block[64]);
    uint32_t FState[4];
    uint64_t FCount = 0;
    uint8_t FBuffer[64];
};

// "$1$" crypt string of a password. A salt given with fewer than two characters (after an
// optional leading "$1$") is drawn at random from the crypt alphabet through Random.
std::string MD5Crypt(const std::string& Password, const std::string& Salt = "",
                     const std::function<uint32_t()>& Random = {});
