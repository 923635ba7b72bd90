// The clipboard's text, the web address taken from it, and replacing a service by a double.
#include <gtest/gtest.h>

#include "platform/services/Beep.h"
#include "platform/services/Clipboard.h"

namespace {

// In each row the second string is the address expected from the first, and an empty one means
// that the text is refused. The accepted rows show that blanks and line ends around an address are
// cut off while its letter case is kept. The refused ones cover other schemes, a missing host, a
// blank or line break inside, and words in front.
TEST(Clipboard, AnHttpAddressIsTakenOnlyWhenTheTextIsOne) {
    const struct {
        const char* text;
        const char* address;
    } cases[] = {
        {"http://example.com/a.html", "http://example.com/a.html"},
        {"  https://example.org/p?q=1&r=2#top \r\n", "https://example.org/p?q=1&r=2#top"},
        {"HTTPS://EXAMPLE.ORG/", "HTTPS://EXAMPLE.ORG/"},
        {"ftp://example.com/file", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"http://", ""},
        {"http://exa mple.com/", ""},
        {"see http://example.com/", ""},
        {"http://example.com/\nhttp://example.org/", ""},
        {"", ""},
    };
    // The brackets in the message make leading and trailing blanks of a failing text visible.
    for (const auto& c : cases) EXPECT_EQ(HttpAddressIn(c.text), c.address) << "[" << c.text << "]";
}

TEST(Clipboard, TheSystemClipboardKeepsUtf8Text) {
    TQtClipboard clip;
    clip.SetText("写真 http://example.com/");
    EXPECT_EQ(clip.Text(), "写真 http://example.com/");
}

TEST(Clipboard, ADoubleStandsInForTheClipboardForOneScope) {
    {
        // The override lasts as long as this object, so the inner braces matter: the check after
        // them expects the Qt clipboard to be back.
        TServiceOverride<IClipboard, TMemoryClipboard> clip(ClipboardService(), std::make_unique<TMemoryClipboard>());
        clip->SetText(" https://example.net/page.html ");
        EXPECT_EQ(ClipboardHttpAddress(), "https://example.net/page.html");
        clip->SetText("no address");
        EXPECT_EQ(ClipboardHttpAddress(), "");
    }
    EXPECT_NE(dynamic_cast<TQtClipboard*>(&ClipboardService().Get()), nullptr);
}

TEST(Beep, MessageBeepGoesToTheServiceInUse) {
    {
        // Same pattern as for the clipboard: the count is read while the double is still in place.
        TServiceOverride<IBeeper, TBeepCounter> beeps(BeepService(), std::make_unique<TBeepCounter>());
        MessageBeep();
        MessageBeep();
        EXPECT_EQ(beeps->Count, 2);
    }
    EXPECT_NE(dynamic_cast<TQtBeeper*>(&BeepService().Get()), nullptr);
    MessageBeep();  // the real one, harmless here
}

}  // namespace
