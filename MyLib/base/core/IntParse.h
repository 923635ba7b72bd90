#pragma once
#include "base/core/Errors.h"
#include <cstdint>
#include <string>
#include <string_view>

// Integer literals as the class library reads them: leading blanks, an optional sign, then decimal
// digits or hexadecimal after "$", "x", "X", "0x" or "0X". Hexadecimal values wrap into the
// target width ("$FFFFFFFF" is -1); decimal values outside it are an error.

// Strict: the whole text must be a literal; otherwise EConvertError.
int32_t StrToInt(std::string_view text);
int64_t StrToInt64(std::string_view text);
// Strict, with a default instead of the error.
int32_t StrToIntDef(std::string_view text, int32_t def);
int64_t StrToInt64Def(std::string_view text, int64_t def);
bool TryStrToInt(std::string_view text, int32_t& value);
bool TryStrToInt64(std::string_view text, int64_t& value);

// Lenient: reads the literal as far as it goes; at the first bad character the digits read so far
// are returned without the sign ("-5x" gives 5, "12 " gives 12, "abc" gives 0).
int32_t StrToIntPrefix(std::string_view text);

// Text read as hexadecimal (as "$" + text); reading stops at the first non-hexadecimal character.
int32_t HexToInt(std::string_view text);
// 64-bit hexadecimal, case-insensitive; any other character counts as the digit 0.
int64_t HexToInt64(std::string_view text);
// Exactly n upper-case hexadecimal digits of value, most significant first.
std::string IntToHexDigits(uint64_t value, int n);
// True when every character is a decimal digit (also for an empty text).
bool IsAllDigits(std::string_view text);
