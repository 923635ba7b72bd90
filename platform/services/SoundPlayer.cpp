/*
 * Plays sound files through QMediaPlayer, with fakes that record what was played. Play stops the
 * previous sound, then waits in a nested event loop until the new file has loaded or failed, so
 * that its result tells whether playing was started. FPlaying ties the signals to this: a
 * successful Play sets it, while Stop, an error and the end of the sound clear it, and OnEnd runs
 * only for a sound that ends while it is set.
 */
#include "platform/services/SoundPlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

class TQtSoundPlayer : public ISoundPlayer {
public:
    TQtSoundPlayer() {
        FPlayer.setAudioOutput(&FOutput);
        QObject::connect(&FPlayer, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
            if (s != QMediaPlayer::EndOfMedia || !FPlaying) return;
            // Cleared before OnEnd, so a handler that calls Play on this player does not have its
            // new state overwritten.
            FPlaying = false;
            if (OnEnd) OnEnd(this);
        });
        QObject::connect(&FPlayer, &QMediaPlayer::errorOccurred,
                         [this](QMediaPlayer::Error, const QString&) { FPlaying = false; });
    }

    bool Play(const std::string& fileName) override {
        // Clears FPlaying too, so status changes during the load below do not reach OnEnd.
        Stop();
        FFileName = fileName;
        const QFileInfo info(QString::fromStdString(fileName));
        if (!info.isFile() || !info.isReadable()) return false;
        FPlayer.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        // Opening is asynchronous; wait for its outcome as the media device did, without user input.
        if (FPlayer.mediaStatus() == QMediaPlayer::LoadingMedia) {
            QEventLoop loop;
            QTimer limit;
            limit.setSingleShot(true);
            QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
            auto a =
                QObject::connect(&FPlayer, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
                    if (s != QMediaPlayer::LoadingMedia) loop.quit();
                });
            auto b = QObject::connect(&FPlayer, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
            // If 5000 ms pass first, the status is still LoadingMedia, which the check below
            // counts as a failure.
            limit.start(5000);
            // Timers and other events still run here and can call into the program before Play
            // returns.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            QObject::disconnect(a);
            QObject::disconnect(b);
        }
        const auto status = FPlayer.mediaStatus();
        if (FPlayer.error() != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia ||
            status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia) {
            FPlayer.setSource(QUrl());
            return false;
        }
        // Set before play(), so an error reported during that call can still clear it.
        FPlaying = true;
        FPlayer.play();
        return true;
    }

    void Stop() override {
        // Cleared before stop(), so signals raised by stopping are not taken for the sound's
        // natural end.
        FPlaying = false;
        if (FPlayer.playbackState() != QMediaPlayer::StoppedState) FPlayer.stop();
    }
    bool Playing() const override { return FPlaying; }
    std::string FileName() const override { return FFileName; }
    std::int64_t Position() const override { return FPlayer.position(); }
    void SetPosition(std::int64_t ms) override { FPlayer.setPosition(ms); }
    std::int64_t Length() const override { return FPlayer.duration(); }

private:
    QMediaPlayer FPlayer;
    QAudioOutput FOutput;
    std::string FFileName;
    bool FPlaying = false;
};

}  // namespace

std::unique_ptr<ISoundPlayer> TQtSoundSystem::NewPlayer() { return std::make_unique<TQtSoundPlayer>(); }

bool TFakeSoundPlayer::Play(const std::string& fileName) {
    FPlaying = false;
    FFileName = fileName;
    FPosition = 0;
    // A refused file leaves the player stopped and is not added to Played, though FileName has
    // already changed.
    if (!Accept || !QFileInfo(QString::fromStdString(fileName)).isFile()) return false;
    Played.push_back(fileName);
    FPlaying = true;
    return true;
}

void TFakeSoundPlayer::FinishPlaying() {
    if (!FPlaying) return;
    FPosition = Duration;
    // The state changes before OnEnd, as in the real player, so the handler may start another
    // sound.
    FPlaying = false;
    if (OnEnd) OnEnd(this);
}

std::unique_ptr<ISoundPlayer> TFakeSoundSystem::NewPlayer() {
    auto p = std::make_unique<TFakeSoundPlayer>();
    // The caller owns the player; this pointer is valid only while the caller keeps it.
    Players.push_back(p.get());
    return p;
}

TServiceSlot<ISoundSystem>& SoundService() {
    static TServiceSlot<ISoundSystem> slot([] { return std::make_unique<TQtSoundSystem>(); });
    return slot;
}
