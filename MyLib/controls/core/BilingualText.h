#pragma once
// The text rules of the two-language controls: Language 0 Japanese, any other value English,
// 255 fixed for good; "@" as a line break (a single carriage return) where a rule asks for it.
#include <cstdint>
#include <optional>
#include <string>

constexpr uint8_t LanguageLocked = 255;

// Every "@" turned into a carriage return.
std::string WithLineBreaks(const std::string& text);

// Style A: the member of the pair the language picks, when that one is not empty.
std::optional<std::string> PairText(uint8_t language, const std::string& jp, const std::string& us);

// The hint of a style-B control: the language's text, else whichever of the two is not empty.
std::string ChooseHintText(uint8_t language, const std::string& hintUS, const std::string& hintJP);

// The shown caption of a style-B control (design caption in Japanese, Caption_US beside it).
std::string ShownCaption(uint8_t language, const std::string& caption, const std::string& captionUS);
