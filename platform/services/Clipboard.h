#pragma once
// The clipboard's text, behind an interface that tests replace.
#include <string>

#include "platform/services/ServiceSlot.h"

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // UTF-8; "" when the clipboard holds no text.
    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
};

// The system clipboard (QClipboard).
class TQtClipboard : public IClipboard {
public:
    std::string Text() override;
    void SetText(const std::string& text) override;
};

// Keeps the text in memory.
class TMemoryClipboard : public IClipboard {
public:
    std::string Text() override { return FText; }
    void SetText(const std::string& text) override { FText = text; }

private:
    std::string FText;
};

TServiceSlot<IClipboard>& ClipboardService();

// The http or https address that text holds alone (blanks around it allowed), else "".
std::string HttpAddressIn(const std::string& text);
// The address of a web page that the user copied in a browser, else "".
std::string ClipboardHttpAddress();
