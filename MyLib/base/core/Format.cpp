/*
 * Builds text from a template and a list of typed arguments. DFormatArgs walks the template once,
 * copying plain characters and passing each specifier's argument to the integer, floating or text
 * branch, then pads the piece and appends it. Floating digits come from PrintRounded, which leaves
 * the work to the C library and switches the rounding mode only for an exact tie. Malformed input
 * or a mismatched argument ends in Fail, which throws, so no half-built text is returned.
 */
#include "base/core/Format.h"
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxPrecision = 1100;  // enough for the exact expansion of any double

[[noreturn]] void Fail(std::string_view fmt) {
    throw EFormatError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
}

// True when v lies exactly half-way between two values of `decimals` fixed (conv 'f') or
// `decimals` fraction digits of the mantissa (conv 'e').
bool IsDecimalTie(double v, int decimals, char conv) {
    if (decimals + 1 > kMaxPrecision) return false;
    if (conv == 'f') {
        // A double's exact decimal fraction has as many digits as its lowest set bit is places below
        // the point; a tie at `decimals` needs exactly decimals + 1 of them.
        int exp;
        double m = std::frexp(std::fabs(v), &exp);  // v = m * 2^exp, 0.5 <= m < 1
        if (m == 0) return false;
        // Scaling by 2^53 makes the mantissa a whole number without loss, so v = bits * 2^(exp -
        // 53). Shifting out zero bits finds the lowest set one: 2.25 ends with lowest = -2, so it
        // can tie only at one decimal.
        uint64_t bits = static_cast<uint64_t>(std::ldexp(m, 53));
        int lowest = exp - 53;
        while ((bits & 1) == 0) {
            bits >>= 1;
            ++lowest;
        }
        if (-lowest != decimals + 1) return false;
    }
    std::vector<char> buf(kMaxPrecision + 400);
    std::snprintf(buf.data(), buf.size(), conv == 'f' ? "%.*f" : "%.*e", kMaxPrecision, v);
    const char* dot = std::strchr(buf.data(), '.');
    if (!dot) return false;
    const char* p = dot + 1 + decimals;
    // A tie is a 5 followed by nothing but zeros.
    if (*p != '5') return false;
    for (++p; *p >= '0' && *p <= '9'; ++p)
        if (*p != '0') return false;
    return true;
}

// printf conversion with ties rounded away from zero.
std::string PrintRounded(double v, int decimals, char conv) {
    char pattern[8] = {'%', '.', '*', conv, 0};
    std::vector<char> buf(decimals + 420);
    if (std::isfinite(v) && IsDecimalTie(v, decimals, conv)) {
        const int old = std::fegetround();
        // A directed mode takes a tie away from zero: -0.25 with one decimal goes down to -0.3.
        // Off a tie it would turn 2.21 into 2.3, hence the test first.
        std::fesetround(v > 0 ? FE_UPWARD : FE_DOWNWARD);
        std::snprintf(buf.data(), buf.size(), pattern, decimals, v);
        // The mode belongs to the whole thread, so leaving it changed would skew later arithmetic.
        std::fesetround(old);
    } else {
        std::snprintf(buf.data(), buf.size(), pattern, decimals, v);
    }
    return buf.data();
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Mantissa digits with `sig` significant digits, and the decimal exponent.
void SignificantDigits(double v, int sig, std::string& digits, int& exponent, bool& negative) {
    // Conversion e prints one digit before the point, hence sig - 1. With sig 3, 1234.5 prints as
    // 1.23e+03: digits 123, exponent 3.
    std::string s = PrintRounded(v, sig - 1, 'e');
    negative = s[0] == '-';
    size_t e = s.find('e');
    exponent = std::atoi(s.c_str() + e + 1);
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') digits += s[i];
}

// Precision counts significant digits, clamped to 1..18, and the exponent has at least three
// digits: 1500 with precision 3 gives 1.50E+003.
std::string FormatExponent(double v, int prec) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (prec < 1) prec = 1;
    if (prec > 18) prec = 18;
    std::string digits;
    int exp;
    bool neg;
    SignificantDigits(v, prec, digits, exp, neg);
    std::string out = neg ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%03d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    return out + e;
}

std::string FormatGeneral(double v, int prec) {
    if (!std::isfinite(v)) return NonFinite(v);
    // Zero would fail the 0.00001 test below and come out as 0E0.
    if (v == 0) return "0";
    if (prec < 1 || prec > 18) prec = 15;
    std::string digits;
    int exp;
    bool neg;
    SignificantDigits(v, prec, digits, exp, neg);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = neg ? "-" : "";
    // The exponent is that of the rounded digits: 999.9 with precision 3 rounds to 1.00e+03, and
    // as 3 is not below 3 it is written 1E3.
    if (exp < prec && std::fabs(v) >= 0.00001) {
        // Three placings of the point: 0.00123 (exponent -3) gets two zeros in front, 1500 (digits
        // 15, exponent 3) gets two behind, and 12.5 is split after exp + 1 = 2 digits.
        if (exp < 0) {
            out += "0." + std::string(-exp - 1, '0') + digits;
        } else if (static_cast<int>(digits.size()) <= exp + 1) {
            out += digits + std::string(exp + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, exp + 1) + "." + digits.substr(exp + 1);
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(exp);
}

std::string GroupThousands(const std::string& fixed) {
    size_t start = fixed[0] == '-' ? 1 : 0;
    size_t dot = fixed.find('.');
    size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < intEnd; ++i) {
        out += fixed[i];
        // Commas follow the count of integer digits still to come, so 1234567 becomes 1,234,567; a
        // sign inside the loop would put one right after the minus of -123456.
        size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + fixed.substr(intEnd);
}

std::string ZeroPadDigits(std::string digits, int prec, bool negative) {
    // Zeros go in before the sign, which does not count towards prec: -5 with 3 gives -005.
    if (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(0, prec - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// Byte length of the longest prefix of s of at most n bytes that does not split a UTF-8 sequence.
size_t Utf8Prefix(const std::string& s, size_t n) {
    // Returning here keeps s[n] in the loop below inside the text.
    if (n >= s.size()) return s.size();
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

std::string FloatToFixed(double v, int decimals) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    std::string s = PrintRounded(v, decimals, 'f');
    // a value that rounds to zero is written without a sign ("0.0", never "-0.0")
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string DFormatArgs(std::string_view fmt, const std::vector<TFormatArg>& args) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    // A star consumes an argument ahead of the value it formats: %*d with 5 and 42 pads 42 to five
    // places.
    auto takeInt = [&]() -> int {
        if (next >= args.size() || args[next].Kind() != TFormatArg::TKind::Int) Fail(fmt);
        return static_cast<int>(args[next++].Int());
    };
    auto readNumber = [&](int& value) -> bool {
        if (i < fmt.size() && fmt[i] == '*') {
            ++i;
            value = takeInt();
            return true;
        }
        if (i >= fmt.size() || fmt[i] < '0' || fmt[i] > '9') return false;
        value = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
            value = value * 10 + (fmt[i] - '0');
            if (value > 100000) Fail(fmt);
            ++i;
        }
        return true;
    };
    while (i < fmt.size()) {
        char c = fmt[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i >= fmt.size()) Fail(fmt);
        if (fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false;
        int width = 0, prec = -1, number = 0;
        size_t save = i;
        // A leading number is an index only if a colon follows; in %5d the read is undone through
        // save and 5 is read again as the width. A star is kept out because rewinding i would not
        // give back its argument.
        if (i < fmt.size() && fmt[i] != '*' && readNumber(number) && i < fmt.size() && fmt[i] == ':') {
            // Indices count from 0 and move the cursor for good: "%1:s %s" uses arguments 1 and 2.
            next = static_cast<size_t>(number);
            ++i;
        } else {
            i = save;
        }
        if (i < fmt.size() && fmt[i] == '-') {
            left = true;
            ++i;
        }
        readNumber(width);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            // A bare point means precision 0, while -1 stands for none given and selects the
            // type's default.
            if (!readNumber(prec)) prec = 0;
        }
        if (i >= fmt.size()) Fail(fmt);
        char type = static_cast<char>(std::toupper(static_cast<unsigned char>(fmt[i++])));
        if (next >= args.size()) Fail(fmt);
        const TFormatArg& a = args[next++];
        std::string piece;
        switch (type) {
        case 'D':
        case 'U':
        case 'X': {
            if (a.Kind() != TFormatArg::TKind::Int) Fail(fmt);
            int64_t v = a.Int();
            if (type == 'D' && !a.Unsigned64()) {
                // Negating as unsigned is defined even for the lowest int64_t, whose magnitude no
                // int64_t can hold.
                uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                piece = ZeroPadDigits(std::to_string(mag), prec, v < 0);
            } else {
                // negative values read as their unsigned bit pattern of the argument's width
                uint64_t u = a.Wide() ? static_cast<uint64_t>(v) : static_cast<uint32_t>(v);
                char buf[32];
                std::snprintf(buf, sizeof buf, type == 'X' ? "%llX" : "%llu", static_cast<unsigned long long>(u));
                piece = ZeroPadDigits(buf, prec, false);
            }
            break;
        }
        case 'E':
        case 'F':
        case 'G':
        case 'N': {
            if (a.Kind() != TFormatArg::TKind::Float) Fail(fmt);
            double v = a.Float();
            if (type == 'E') piece = FormatExponent(v, prec < 0 ? 15 : prec);
            else if (type == 'G') piece = FormatGeneral(v, prec < 0 ? 15 : prec);
            else {
                piece = FloatToFixed(v, prec < 0 ? 2 : prec);
                if (type == 'N' && std::isfinite(v)) piece = GroupThousands(piece);
            }
            break;
        }
        case 'S': {
            if (a.Kind() != TFormatArg::TKind::Text) Fail(fmt);
            piece = a.Text();
            if (prec >= 0) piece.resize(Utf8Prefix(piece, static_cast<size_t>(prec)));
            break;
        }
        default:
            Fail(fmt);
        }
        // Width counts bytes, not characters, and is a minimum: a longer piece is not cut.
        if (static_cast<int>(piece.size()) < width) {
            std::string pad(width - piece.size(), ' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    return out;
}
