/*
 * Starts the program and runs it until its message loop ends. TovarelMain reads the command line,
 * checks for a display, builds the QApplication and hands the arguments to a TTovProgram, whose
 * Start must return true before Run is called. Start builds from the bottom up: instance guard,
 * application, toolkit, skins, settings, message boxes and then the main window, which is given
 * references to the settings and skins.
 */
#include "app/TovProgram.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/NeoTov.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "base/core/RegistryStore.h"
#include "base/qt/QtMessageBoxes.h"
#include "controls/qt/ControlToolkit.h"
#include "controls/qt/NeoBlue.h"
#include "platform/os/SingleInstance.h"
#include "platform/vcl/Forms.h"
#include "platform/web/StartEnvironment.h"

bool DisplayAvailable() {
    const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    // rfind(x, 0) == 0 is a prefix test, so a platform with options after its name, such as
    // "offscreen:...", matches too.
    if (platform.rfind("offscreen", 0) == 0 || platform.rfind("minimal", 0) == 0) return true;
    if (platform.rfind("wayland", 0) == 0) return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.rfind("xcb", 0) == 0) return !qEnvironmentVariableIsEmpty("DISPLAY");
    // With no platform named, or one not handled above, either display variable will do.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

TTovProgram::TTovProgram(std::vector<std::string> args) : FArgs(std::move(args)) {}

TTovProgram::~TTovProgram() {
    // The main window goes first, while the message boxes still work. The global pointer is then
    // cleared before the members, FBoxes among them, are destroyed.
    FMain.reset();
    SetMessageBoxes(nullptr);
}

bool TTovProgram::Start() {
    SetRegistryProduct("TOVAREL");
    const TTovFolders folders = TTovFolders::ForProgram();
    // One program per settings folder: a start with other settings runs beside it.
    FInstance = CheckSingleInstance("tovarel", folders.ConfigFolder, FArgs);
    // Nothing else has been built yet, so a second start ends here without a window and with
    // status 0.
    if (!FInstance) return false;
    FApplication = std::make_unique<TApplication>();
    FApplication->SetTitle("Tovarel");
    FToolkit = std::make_unique<TControlToolkit>();
    FSkins = std::make_unique<TNeoBlue>(nullptr);
    FSkins->SetName("NeoBlue1");
    // The program's scroll bars keep both arrows together at the far end.
    FSkins->SetArrowBind(true);
    FSettings = std::make_unique<TTovSettings>(folders, Messages());
    FBoxes = std::make_unique<TQtMessageBoxes>();
    SetMessageBoxes(FBoxes.get());
    FMain = std::make_unique<TNeoTov>(*FSettings, *FSkins, FArgs);
    FApplication->SetMainForm(FMain.get());
    FBoxes->SetParent(FMain.get());
    FMain->CreateForms();
    FInstance->OnSecondStart = [this](const std::vector<std::string>& paths) {
        // The test keeps a late call from reaching a main window that the destructor has already
        // reset.
        if (FMain) FMain->SecondStart(paths);
    };
    FMain->Show();
    return true;
}

int TTovProgram::Run() {
    FApplication->Run();
    return 0;
}

int TovarelMain(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tovarel %s\n", TOVAREL_VERSION);
            return 0;
        }
        args.emplace_back(argv[i]);
    }
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "tovarel: no display to show the window on (DISPLAY is not set)\n");
        return 1;
    }
    InstallQuietMessages();
    const TStartEnvironment environment = PrepareStartEnvironment();
    if (!environment.SandboxNote.empty()) std::fprintf(stderr, "%s\n", environment.SandboxNote.c_str());
    TApplication::PrepareQt();
    // Declared before program, so it is destroyed after it and outlives the forms.
    QApplication qapp(argc, argv);
    TTovProgram program(std::move(args));
    if (!program.Start()) return 0;
    return program.Run();
}
