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
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) TFormatArg(T v)
        : FKind(TKind::Int), FInt(static_cast<int64_t>(v)), FWide(sizeof(T) > 4) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= 8) FUnsigned64 = true;
    }
    TFormatArg(bool) = delete;
    TFormatArg(char c) : FKind(TKind::Text), FText(1, c) {}
    TFormatArg(float v) : FKind(TKind::Float), FFloat(v) {}
    TFormatArg(double v) : FKind(TKind::Float), FFloat(v) {}
    TFormatArg(long double v) : FKind(TKind::Float), FFloat(static_cast<double>(v)) {}
    TFormatArg(const char* s) : FKind(TKind::Text), FText(s ? s : "") {}
    TFormatArg(std::string_view s) : FKind(TKind::Text), FText(s) {}
    TFormatArg(const std::string& s) : FKind(TKind::Text), FText(s) {}

    TKind Kind() const { return FKind; }
    int64_t Int() const { return FInt; }
    bool Wide() const { return FWide; }  // 64-bit source type
    bool Unsigned64() const { return FUnsigned64; }
    double Float() const { return FFloat; }
    const std::string& Text() const { return FText; }

private:
    TKind FKind;
    int64_t FInt = 0;
    bool FWide = false;
    bool FUnsigned64 = false;
    double FFloat = 0;
    std::string FText;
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
