#pragma once
// TTovPublish: the modal window in which a movie is made. Shortly after it shows it runs the
// resize pass and the movie build, shows their progress, and its stop button ends the pass.
#include <functional>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"

class TMacButton;
class TMacProgress;
class TMyPanel;

// What the window is doing, shown above the bar: the resize pass, the movie's pictures (put into
// it or copied beside it), then the movie written.
enum class TPublishStage { Resize, EmbedPictures, CopyPictures, Write };

class TTovPublish : public TForm {
public:
    explicit TTovPublish(TComponent* owner);

    // mode 1: resize and build; 2: build only. Placed 120 pixels below the top of the main window,
    // centred on it.
    void Start(int mode, TControl* mainWindow);
    void InitTimerTimer(TObject* Sender);
    void BtPubStopClick(TObject* Sender);
    // The bar (shown from the first picture, hidden after the last) and the stage with its count.
    void ShowSaveProgress(int ct, int total);
    void ShowResizeProgress(int ct, int total);
    static std::string StageText(TPublishStage stage);

    int Mode() const { return FMode; }
    // Read after the window closed: the movie was not made.
    bool Failed = false;
    // Set before the build: its pictures go into the movie, not beside it.
    bool PicturesEmbedded = false;

    // The main window's side: the two passes, the stop request and the builder's failure.
    std::function<bool()> RunResizePass;
    std::function<bool()> RunBuildPass;
    std::function<void()> RequestStop;
    std::function<void()> ReportFailure;
    std::function<void()> ProcessMessages;

    TMyPanel* MyPanel1 = nullptr;
    TLabel* LBMsg = nullptr;
    TLabel* LBCount = nullptr;
    TMacButton* BtPubStop = nullptr;
    TMacProgress* PicProg1 = nullptr;
    TTimer* InitTimer = nullptr;

private:
    void ShowMessageLine(int messageNo);
    void ShowStage(TPublishStage stage, int ct, int total);
    void ShowBar(int ct, int total);
    int FMode = 1;
};
