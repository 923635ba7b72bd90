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
    return DFormat(GetMessageText(87), code, text);
}
