#pragma once
// What the browser view's engine and Qt need from the environment, set before the QApplication is
// made: a private runtime folder, the engine's sandbox where it cannot run, and quiet logging.
#include <string>

struct TStartEnvironment {
    // For the user on standard error; empty when the sandbox was left as it was.
    std::string SandboxNote;
};

// Fills in what is missing and says what it changed. Variables already set are kept.
TStartEnvironment PrepareStartEnvironment();

// Whether a log line of Qt, the web engine or the sound backend is only a note about the machine (no
// GL details wanted, no sound server, no session bus, the sandbox left off on purpose).
bool IsMachineNote(const char* category, const std::string& message);
// Drops those notes from the program's output; every other message goes where it went before.
void InstallQuietMessages();
