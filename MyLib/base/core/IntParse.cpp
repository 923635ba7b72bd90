/*
 * Reads decimal and hexadecimal literals and writes fixed-width hexadecimal digits. The strict
 * functions run ScanLiteral for a magnitude and a sign, which Signed then folds into the target
 * width; the Try forms report failure as false, and their callers turn that into an exception or a
 * default. StrToIntPrefix uses the same scan but accepts a partial result. HexToInt and HexToInt64
 * have their own loops, without sign or prefix handling.
 */
#include "base/core/IntParse.h"
#include <limits>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct TScan {
    uint64_t magnitude = 0;  // digits read so far
    bool negative = false;
    bool hex = false;
    bool complete = false;  // the whole text was read and held at least one digit
    bool overflow = false;
};

// Reads a literal into a value of `bits` width; stops at the first bad character.
TScan ScanLiteral(std::string_view s, int bits) {
    TScan r;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) r.negative = s[i++] == '-';
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        r.hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        r.hex = true;
        i += 2;
    }
    const uint64_t hexLimit = bits == 64 ? std::numeric_limits<uint64_t>::max() : 0xFFFFFFFFull;
    // A negative decimal may be one larger in magnitude: -2147483648 fits 32 bits, 2147483648 does
    // not.
    const uint64_t decLimit =
        (bits == 64 ? uint64_t(std::numeric_limits<int64_t>::max()) : uint64_t(std::numeric_limits<int32_t>::max())) +
        (r.negative ? 1 : 0);
    size_t digits = 0;
    for (; i < s.size(); ++i) {
        int d = r.hex ? HexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (d < 0) return r;
        uint64_t base = r.hex ? 16 : 10;
        uint64_t limit = r.hex ? hexLimit : decLimit;
        // Testing before multiplying keeps the product from wrapping. In 32 bits, after 214748364
        // the digit 7 passes, as (2147483647 - 7) / 10 is 214748364, but 8 lowers the bound to
        // 214748363 and is refused.
        if (r.magnitude > (limit - d) / base) {
            r.overflow = true;
            return r;
        }
        r.magnitude = r.magnitude * base + d;
        ++digits;
    }
    // A lone sign or prefix, like an empty text, has no digits and is not a literal.
    r.complete = digits > 0;
    return r;
}

int64_t Signed(const TScan& r, int bits) {
    // Unsigned negation also covers the lowest value, and the cast below wraps: FFFFFFFF in 32
    // bits becomes -1.
    uint64_t m = r.negative ? 0 - r.magnitude : r.magnitude;
    return bits == 64 ? static_cast<int64_t>(m) : static_cast<int64_t>(static_cast<int32_t>(m));
}

[[noreturn]] void NotInteger(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
    TScan r = ScanLiteral(text, 32);
    if (!r.complete) return false;
    value = static_cast<int32_t>(Signed(r, 32));
    return true;
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
    TScan r = ScanLiteral(text, 64);
    if (!r.complete) return false;
    value = Signed(r, 64);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t v;
    if (!TryStrToInt(text, v)) NotInteger(text);
    return v;
}

int64_t StrToInt64(std::string_view text) {
    int64_t v;
    if (!TryStrToInt64(text, v)) NotInteger(text);
    return v;
}

int32_t StrToIntDef(std::string_view text, int32_t def) {
    int32_t v;
    return TryStrToInt(text, v) ? v : def;
}

int64_t StrToInt64Def(std::string_view text, int64_t def) {
    int64_t v;
    return TryStrToInt64(text, v) ? v : def;
}

int32_t StrToIntPrefix(std::string_view text) {
    TScan r = ScanLiteral(text, 32);
    if (r.complete) return static_cast<int32_t>(Signed(r, 32));
    // The sign is lost only on this path: "-5" gives -5, "-5x" gives 5. Overflow ends here too,
    // with the digits before the one that did not fit, so "2147483648" gives 214748364.
    return static_cast<int32_t>(static_cast<uint32_t>(r.magnitude));
}

int32_t HexToInt(std::string_view text) {
    uint32_t v = 0;
    for (char c : text) {
        int d = HexDigit(c);
        if (d < 0) break;
        // Digits beyond eight push the earliest ones out at the top.
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(v);
}

int64_t HexToInt64(std::string_view text) {
    uint64_t v = 0;
    for (char c : text) {
        int d = HexDigit(c);
        // A bad character still shifts the value: "1G" gives 16 here, but 1 in HexToInt.
        v = v * 16 + static_cast<uint64_t>(d < 0 ? 0 : d);
    }
    return static_cast<int64_t>(v);
}

std::string IntToHexDigits(uint64_t value, int n) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(n > 0 ? n : 0, '0');
    // Filling from the right leaves leading zeros in place and drops digits that do not fit:
    // 0x1234 with n = 2 gives "34".
    for (int i = n - 1; i >= 0 && value; --i, value >>= 4) out[i] = kDigits[value & 15];
    return out;
}

bool IsAllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
