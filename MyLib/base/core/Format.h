#pragma once
#include "base/core/Errors.h"
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Raised for a bad format string, a missing argument or an argument of the wrong type.
class EFormatError : public ETovarelError {
public:
    explicit EFormatError(const std::string& msg) : ETovarelError(msg) {}
};

// One argument of DFormat: an integer, a floating-point value or a text.
class TFormatArg {
public:
    enum class TKind { Int, Float, Text };

    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    TFormatArg(T v) : kind_(TKind::Int), int_(static_cast<int64_t>(v)), wide_(sizeof(T) > 4) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= 8) unsigned64_ = true;
    }
    TFormatArg(bool) = delete;
    TFormatArg(char c) : kind_(TKind::Text), text_(1, c) {}
    TFormatArg(float v) : kind_(TKind::Float), float_(v) {}
    TFormatArg(double v) : kind_(TKind::Float), float_(v) {}
    TFormatArg(long double v) : kind_(TKind::Float), float_(static_cast<double>(v)) {}
    TFormatArg(const char* s) : kind_(TKind::Text), text_(s ? s : "") {}
    TFormatArg(std::string_view s) : kind_(TKind::Text), text_(s) {}
    TFormatArg(const std::string& s) : kind_(TKind::Text), text_(s) {}

    TKind Kind() const { return kind_; }
    int64_t Int() const { return int_; }
    bool Wide() const { return wide_; }          // 64-bit source type
    bool Unsigned64() const { return unsigned64_; }
    double Float() const { return float_; }
    const std::string& Text() const { return text_; }

private:
    TKind kind_;
    int64_t int_ = 0;
    bool wide_ = false;
    bool unsigned64_ = false;
    double float_ = 0;
    std::string text_;
};

// The class library's Format: "%" [index ":"] ["-"] [width] ["." prec] type, with the types
// d u x e f g n s and "%%"; width and prec may be "*" (taken from an integer argument).
// "%f" has 2 decimals by default, "%x" is upper case, "." is always the decimal separator,
// a decimal tie rounds away from zero ("%.1f" of 2.25 gives "2.3", of -0.25 gives "-0.3").
// Integers are accepted only by d u x, floating values only by e f g n, texts only by s.
std::string DFormatArgs(std::string_view fmt, const std::vector<TFormatArg>& args);

template <class... A>
std::string DFormat(std::string_view fmt, const A&... args) {
    return DFormatArgs(fmt, std::vector<TFormatArg>{TFormatArg(args)...});
}

// Fixed notation with the given decimals and the tie rule of DFormat.
std::string FloatToFixed(double v, int decimals);
