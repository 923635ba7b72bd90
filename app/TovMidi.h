#pragma once
// TTovMidi: the hidden form that plays a music file for preview (the preferences' music list).
#include <memory>
#include <string>

#include "platform/vcl/Forms.h"

class ISoundPlayer;

class TTovMidi : public TForm {
public:
    explicit TTovMidi(TComponent* owner);
    ~TTovMidi() override;

    // Plays FileName unless it is the file playing now, which is stopped instead.
    void Toggle(const std::string& FileName);
    // False for a missing file or one the player cannot play.
    bool Play(const std::string& FileName);
    void Stop();
    bool Playing() const { return FPlaying; }
    ISoundPlayer& MSPlayer1() const { return *FPlayer; }

    TNotifyEvent OnStarted;
    // Also when the file has played to its end.
    TNotifyEvent OnStopped;

private:
    std::unique_ptr<ISoundPlayer> FPlayer;
    bool FPlaying = false;
};
