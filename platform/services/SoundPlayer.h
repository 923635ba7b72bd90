#pragma once
// Playing sound and music files (WAV, MP3, ...), behind an interface that tests replace.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ServiceSlot.h"

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Starts playing the file from its start. False when it is missing or cannot be played.
    virtual bool Play(const std::string& fileName) = 0;
    // Stops without OnEnd; nothing when nothing plays.
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
    // The file last given to Play.
    virtual std::string FileName() const = 0;
    // Milliseconds from the start of the file; Length is 0 while unknown.
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t ms) = 0;
    virtual std::int64_t Length() const = 0;
    // The file played to its end (not after Stop); on the GUI thread.
    std::function<void(ISoundPlayer* Sender)> OnEnd;
};

// Makes the players; one per user (the music preview, the carried sounds).
class ISoundSystem {
public:
    virtual ~ISoundSystem() = default;
    virtual std::unique_ptr<ISoundPlayer> NewPlayer() = 0;
};

// Qt Multimedia.
class TQtSoundSystem : public ISoundSystem {
public:
    std::unique_ptr<ISoundPlayer> NewPlayer() override;
};

// A player that plays nothing: the test says when a file ends.
class TFakeSoundPlayer : public ISoundPlayer {
public:
    bool Play(const std::string& fileName) override;
    void Stop() override { FPlaying = false; }
    bool Playing() const override { return FPlaying; }
    std::string FileName() const override { return FFileName; }
    std::int64_t Position() const override { return FPosition; }
    void SetPosition(std::int64_t ms) override { FPosition = ms; }
    std::int64_t Length() const override { return FPlaying || !FFileName.empty() ? Duration : 0; }
    // Plays to the end: position at the length, OnEnd once.
    void FinishPlaying();
    // What Play answers for an existing name; a missing file is always refused.
    bool Accept = true;
    std::int64_t Duration = 1000;
    std::vector<std::string> Played;

private:
    bool FPlaying = false;
    std::string FFileName;
    std::int64_t FPosition = 0;
};

// Hands out fake players and keeps them in reach of the test (they live as long as their users).
class TFakeSoundSystem : public ISoundSystem {
public:
    std::unique_ptr<ISoundPlayer> NewPlayer() override;
    std::vector<TFakeSoundPlayer*> Players;
};

TServiceSlot<ISoundSystem>& SoundService();
