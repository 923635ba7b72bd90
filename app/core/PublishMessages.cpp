/*
 * Puts the outcome of making a movie into words, from a result code or from the notes on music
 * left out. An empty result means there is nothing to show.
 */
#include "app/core/PublishMessages.h"

#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"
#include "gallery/FlashFrame.h"

std::string PublishErrorMessage(int code, const std::string& text) {
    switch (code) {
    case feNone:
    case feStopped:
        return "";
    case feFileMissing:
        return MessageTextWith(85, text);
    case fePictureUnreadable:
        return MessageTextWith(86, text);
    }
    // Stands outside the switch so that a code without a case of its own still yields a message.
    return DFormat(GetMessageText(87), code, text);
}

std::string PublishNotesMessage(const std::vector<std::string>& notes) {
    if (notes.empty()) return "";
    std::string text =
        UILanguage() == 0 ? "次の曲はムービーに入れられませんでした。" : "The movie was made without this music:";
    for (const std::string& n : notes) text += "\r" + n;
    return text;
}
