// Sound and music files: the real player on a short WAV, and the double that tests drive.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/services/SoundPlayer.h"

namespace {

// WAV numbers are stored low byte first, whatever the machine's own order: 0x1234 becomes the
// bytes 34 12. Put32 follows the same rule with its two halves.
void Put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xFF)).put(char(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) { Put16(f, uint16_t(v & 0xFFFF)), Put16(f, uint16_t(v >> 16)); }

// A mono 16-bit tone of ms milliseconds at 8000 samples a second.
void WriteTone(const std::string& path, int ms) {
    // 8000 samples a second are 8 per millisecond, so 300 ms give 2400 samples or 4800 bytes of
    // data.
    const uint32_t samples = 8 * static_cast<uint32_t>(ms);
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    // This size counts what follows the field itself: 36 bytes of remaining header plus the data,
    // 4836 for 300 ms.
    Put32(f, 36 + samples * 2);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    // Format 1 is uncompressed PCM; the next value is the number of channels.
    Put16(f, 1);
    Put16(f, 1);
    Put32(f, 8000);
    // Bytes per second: 8000 samples of 2 bytes each. The bytes per sample and the bits per sample
    // follow.
    Put32(f, 16000);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) Put16(f, uint16_t(int16_t(6000 * std::sin(i * 0.35))));
}

// Waits in steps of 10 ms while events are handled, since the players report through the event
// loop. The condition is asked once more at the end, so one fulfilled during the last step still
// counts.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(10);
    return done();
}

class Sound : public ::testing::Test {
protected:
    std::string File(const char* name) { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(Sound, AWavPlaysToItsEndAndSaysSo) {
    WriteTone(File("tick.wav"), 300);
    std::unique_ptr<ISoundPlayer> p = TQtSoundSystem().NewPlayer();
    int ends = 0;
    ISoundPlayer* sender = nullptr;
    p->OnEnd = [&](ISoundPlayer* s) {
        ++ends;
        sender = s;
    };
    ASSERT_TRUE(p->Play(File("tick.wav")));
    EXPECT_TRUE(p->Playing());
    EXPECT_EQ(p->FileName(), File("tick.wav"));
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }, 10000)) << "no end notification";
    EXPECT_EQ(sender, p.get());
    EXPECT_FALSE(p->Playing());
    EXPECT_NEAR(p->Length(), 300, 30);
    EXPECT_GE(p->Position(), 250);
    // A further wait gives a wrongly repeated notification time to arrive.
    QTest::qWait(100);
    EXPECT_EQ(ends, 1);
}

TEST_F(Sound, StopEndsPlayingWithoutTheEndNotification) {
    WriteTone(File("long.wav"), 1500);
    auto p = TQtSoundSystem().NewPlayer();
    int ends = 0;
    p->OnEnd = [&](ISoundPlayer*) { ++ends; };
    ASSERT_TRUE(p->Play(File("long.wav")));
    QTest::qWait(100);
    p->Stop();
    EXPECT_FALSE(p->Playing());
    // Longer than the 1500 ms of the tone, so an end that Stop failed to suppress would have shown
    // up by now.
    QTest::qWait(1800);
    EXPECT_EQ(ends, 0);
    p->Stop();  // twice is harmless
}

TEST_F(Sound, FilesThatCannotPlayAreRefused) {
    // The name promises a WAV but the content is plain text, so the refusal must come from reading
    // the file.
    std::ofstream(File("text.wav")) << "not a sound at all";
    auto p = TQtSoundSystem().NewPlayer();
    EXPECT_FALSE(p->Play(File("missing.wav")));
    EXPECT_FALSE(p->Play(File("text.wav")));
    EXPECT_FALSE(p->Playing());
}

TEST_F(Sound, TheDoubleReportsTheEndWhenTheTestSays) {
    WriteTone(File("a.wav"), 10);
    TFakeSoundSystem sounds;
    auto p = sounds.NewPlayer();
    ASSERT_EQ(sounds.Players.size(), 1u);
    // The system keeps only a plain pointer; the player belongs to p, and this reference is good
    // only as long as p lives.
    TFakeSoundPlayer& fake = *sounds.Players[0];
    int ends = 0;
    p->OnEnd = [&](ISoundPlayer*) { ++ends; };
    EXPECT_FALSE(p->Play(File("missing.wav")));
    ASSERT_TRUE(p->Play(File("a.wav")));
    EXPECT_TRUE(p->Playing());
    fake.FinishPlaying();
    fake.FinishPlaying();  // not playing any more: no second end
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(p->Position(), fake.Duration);
    ASSERT_TRUE(p->Play(File("a.wav")));
    p->Stop();
    fake.FinishPlaying();
    EXPECT_EQ(ends, 1);
    // The refused file does not appear in the list; the two accepted calls do, although the second
    // was stopped.
    EXPECT_EQ(fake.Played, (std::vector<std::string>{File("a.wav"), File("a.wav")}));
}

}  // namespace
