#pragma once
// The program's start: the display check, the single-instance guard, the settings, the skin set and
// the forms in their order. main() and the end-to-end tests build the program through this.
#include <memory>
#include <string>
#include <vector>

class QApplication;
class TApplication;
class TControlToolkit;
class TNeoBlue;
class TNeoTov;
class TQtMessageBoxes;
class TSingleInstance;
class TTovSettings;

// False (and the reason on stderr) when no display can show the window. The offscreen platform
// counts as a display.
bool DisplayAvailable();

class TTovProgram {
public:
    // args: the command line after the program's name. Needs a QApplication.
    explicit TTovProgram(std::vector<std::string> args);
    ~TTovProgram();
    // False when another instance runs: it was handed the paths and this one ends.
    bool Start();
    // Runs the message loop until the main window closes.
    int Run();
    TNeoTov* MainWindow() const { return FMain.get(); }
    TTovSettings& Settings() { return *FSettings; }

private:
    std::vector<std::string> FArgs;
    std::unique_ptr<TSingleInstance> FInstance;
    std::unique_ptr<TApplication> FApplication;
    std::unique_ptr<TControlToolkit> FToolkit;
    std::unique_ptr<TNeoBlue> FSkins;
    std::unique_ptr<TTovSettings> FSettings;
    std::unique_ptr<TQtMessageBoxes> FBoxes;
    std::unique_ptr<TNeoTov> FMain;
};

// main(): "--version" prints the version; no display: a message and status 1.
int TovarelMain(int argc, char** argv);
