/*
 * Plays one music file at a time and tells listeners when it starts and stops; FPlaying decides
 * whether Toggle starts or stops.
 */
#include "app/TovMidi.h"

#include <filesystem>

#include "platform/services/SoundPlayer.h"

TTovMidi::TTovMidi(TComponent* owner) : TForm(owner), FPlayer(SoundService().Get().NewPlayer()) {
    SetName("TovMidi");
    FPlayer->OnEnd = [this](ISoundPlayer*) {
        FPlaying = false;
        if (OnStopped) OnStopped(this);
    };
}

TTovMidi::~TTovMidi() {
    Stop();
    // The callback captures this, so it is detached before the members go.
    FPlayer->OnEnd = nullptr;
}

void TTovMidi::Toggle(const std::string& FileName) {
    if (!FPlaying || FileName != FPlayer->FileName()) Play(FileName);
    else Stop();
}

bool TTovMidi::Play(const std::string& FileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec)) return false;
    if (!FPlayer->Play(FileName)) {
        FPlayer->Stop();
        FPlaying = false;
        return false;
    }
    FPlaying = true;
    if (OnStarted) OnStarted(this);
    return true;
}

void TTovMidi::Stop() {
    if (FPlayer->Playing()) {
        FPlayer->Stop();
        if (OnStopped) OnStopped(this);
    }
    // Outside the if, so the flag drops even when the player had already ended.
    FPlaying = false;
}
