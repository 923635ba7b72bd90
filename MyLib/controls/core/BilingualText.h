#pragma once
// The text rules of the two-language controls: Language 0 Japanese, any other value English,
// 255 fixed for good; "@" as a line break (a single carriage return) where a rule asks for it.
#include <cstdint>
#include <optional>
#include <string>

constexpr uint8_t LanguageLocked = 255;

// True when a Language assignment must change no text: once Language holds 255 the texts are
// fixed, and assigning 255 fixes the texts the control has now (forms are built in code).
inline bool LanguageFixed(uint8_t& stored, uint8_t value) {
    if (stored == LanguageLocked) return true;
    if (value == LanguageLocked) stored = LanguageLocked;
    return value == LanguageLocked;
}

// Every "@" turned into a carriage return.
std::string WithLineBreaks(const std::string& text);

// Style A: the member of the pair the language picks, when that one is not empty.
std::optional<std::string> PairText(uint8_t language, const std::string& jp, const std::string& us);

// The hint of a style-B control: the language's text, else whichever of the two is not empty.
std::string ChooseHintText(uint8_t language, const std::string& hintUS, const std::string& hintJP);

// The shown caption of a style-B control (design caption in Japanese, Caption_US beside it).
std::string ShownCaption(uint8_t language, const std::string& caption, const std::string& captionUS);
