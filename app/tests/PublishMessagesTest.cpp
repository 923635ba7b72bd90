/*
 * Checks the messages that publishing shows for a result code and for music it left out. Both
 * functions word them in the current interface language, which is global, so each test sets it
 * through TLanguage before asking for a text.
 */
#include <gtest/gtest.h>

#include "app/core/PublishMessages.h"
#include "base/core/Messages.h"
#include "gallery/FlashFrame.h"

namespace {

struct TLanguage {
    // The old language is saved in the initializer, before the body changes it, and comes back
    // when the scope ends, even if an assertion leaves the test early.
    explicit TLanguage(int language) : previous(UILanguage()) { SetUILanguage(language); }
    ~TLanguage() { SetUILanguage(previous); }
    int previous;
};

TEST(PublishMessages, EachResultCodeGetsItsMessageAndAStopNone) {
    TLanguage english(1);
    const struct {
        int code;
        std::string text, expected;
    } rows[] = {
        {feNone, "", ""},
        {feStopped, "", ""},
        {feFileMissing, "/p/a.jpg", "File  /p/a.jpg not exists."},
        {fePictureUnreadable, "/p/b.jpg", "Cannot read image\r/p/b.jpg"},
        {feScriptFailed, "line 3: ';' expected", "The process aborted due to the error =15 line 3: ';' expected"},
        {feWriteFailed, "/out/Flash.swf", "The process aborted due to the error =14 /out/Flash.swf"},
        {feNoPictures, "", "The process aborted due to the error =10 "},
    };
    for (const auto& r : rows) EXPECT_EQ(PublishErrorMessage(r.code, r.text), r.expected) << r.code;
}

TEST(PublishMessages, TheJapaneseTextCarriesTheCodeToo) {
    TLanguage japanese(0);
    EXPECT_EQ(PublishErrorMessage(feScriptFailed, "構文エラー"),
              "エラー発生のため処理を中断しました Code=15 構文エラー");
    // A stop is not an error, so its detail text is dropped.
    EXPECT_EQ(PublishErrorMessage(feStopped, "whatever"), "");
}

TEST(PublishMessages, MusicLeftOutIsNamedInTheInterfaceLanguage) {
    const std::vector<std::string> notes{"/m/a.mp3: 48000 Hz MP3 cannot be embedded", "/m/b.mp3: not a sound"};
    {
        TLanguage english(1);
        EXPECT_EQ(PublishNotesMessage(notes), "The movie was made without this music:\r" + notes[0] + "\r" + notes[1]);
        // No notes means no message, not a heading with nothing under it.
        EXPECT_EQ(PublishNotesMessage({}), "");
    }
    TLanguage japanese(0);
    EXPECT_EQ(PublishNotesMessage({notes[1]}), "次の曲はムービーに入れられませんでした。\r" + notes[1]);
}

}  // namespace
