// The music preview on the platform's test player.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "app/TovMidi.h"
#include "platform/services/SoundPlayer.h"

namespace {

class MusicPreview : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("tovmidi_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The files only have to exist, since the fake player decodes nothing.
        for (const char* name : {"a.mp3", "b.mp3"}) std::ofstream(dir / name) << "ID3";
        a = (dir / "a.mp3").string();
        b = (dir / "b.mp3").string();
        midi = std::make_unique<TTovMidi>(nullptr);
        // Creating the form made this player. The pointer does not own it and must not be used
        // once midi is reset.
        player = sounds->Players.back();
        midi->OnStarted = [this](TObject*) { events += "S"; };
        midi->OnStopped = [this](TObject*) { events += "E"; };
    }
    void TearDown() override {
        // Done by hand because events is declared after midi and would be destroyed first. Closing
        // a playing form still calls OnStopped, which appends to events.
        midi.reset();
        std::filesystem::remove_all(dir);
    }
    TServiceOverride<ISoundSystem, TFakeSoundSystem> sounds{SoundService(), std::make_unique<TFakeSoundSystem>()};
    std::filesystem::path dir;
    std::string a, b;
    std::unique_ptr<TTovMidi> midi;
    TFakeSoundPlayer* player = nullptr;
    std::string events;
};

TEST_F(MusicPreview, ToggleStartsStopsAndSwitches) {
    midi->Toggle(a);
    EXPECT_TRUE(midi->Playing());
    EXPECT_TRUE(player->Playing());
    midi->Toggle(a);
    EXPECT_FALSE(midi->Playing());
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(events, "SE");

    midi->Toggle(a);
    midi->Toggle(b);  // another file while one plays
    EXPECT_TRUE(midi->Playing());
    EXPECT_EQ(player->FileName(), b);
    EXPECT_EQ(player->Played, (std::vector<std::string>{a, a, b}));
    // Going from a to b reports a second start without a stop between, hence two S in a row.
    EXPECT_EQ(events, "SESS");
}

TEST_F(MusicPreview, TheEndOfTheFileStopsOnce) {
    ASSERT_TRUE(midi->Play(a));
    player->FinishPlaying();
    EXPECT_FALSE(midi->Playing());
    // Playing has already ended by itself, so this Stop must not report a second end.
    midi->Stop();
    EXPECT_EQ(events, "SE");
    midi->Toggle(a);  // the ended file plays again
    EXPECT_TRUE(midi->Playing());
    EXPECT_EQ(events, "SES");
}

TEST_F(MusicPreview, MissingAndUnplayableFiles) {
    EXPECT_FALSE(midi->Play((dir / "none.mp3").string()));
    EXPECT_FALSE(midi->Play(dir.string()));
    // Makes the fake player refuse a file that does exist, the third way for Play to fail. None of
    // the three may report a start.
    player->Accept = false;
    EXPECT_FALSE(midi->Play(a));
    EXPECT_FALSE(midi->Playing());
    EXPECT_EQ(events, "");
}

TEST_F(MusicPreview, ClosingTheFormStopsThePreview) {
    midi->Play(a);
    midi.reset();
    // The end is reported while the form is being destroyed, so its handlers must still be valid
    // then.
    EXPECT_EQ(events, "SE");
}

}  // namespace
