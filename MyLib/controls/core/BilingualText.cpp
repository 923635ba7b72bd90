/*
 * Chooses between the two texts of a control by its language byte; the functions differ in what an
 * empty choice yields: nothing, or the other language's text.
 */
#include "controls/core/BilingualText.h"

#include "base/core/TextUtils.h"

std::string WithLineBreaks(const std::string& text) { return ReplaceCharsWith(text, "@", "\r"); }

std::optional<std::string> PairText(uint8_t language, const std::string& jp, const std::string& us) {
    const std::string& chosen = language != 0 ? us : jp;
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

std::string ChooseHintText(uint8_t language, const std::string& hintUS, const std::string& hintJP) {
    const std::string& chosen = language != 0 ? hintUS : hintJP;
    if (!chosen.empty()) return chosen;
    return !hintUS.empty() ? hintUS : hintJP;
}

std::string ShownCaption(uint8_t language, const std::string& caption, const std::string& captionUS) {
    // 255 is nonzero, so without this early return a locked control would switch to captionUS.
    if (language == LanguageLocked) return caption;
    const std::string& chosen = language != 0 ? captionUS : caption;
    if (!chosen.empty()) return chosen;
    return !captionUS.empty() ? captionUS : caption;
}
