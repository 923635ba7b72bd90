// A second program for the tests.
//   os_probe instance SETTINGS LOG SECONDS [PATH...]: takes the single-instance guard of the settings
//     folder SETTINGS (lock and socket where the environment puts them); the running one writes
//     "running" and each handed-over path list to LOG, and ends after SECONDS.
//   os_probe busy ...: the same, and the running one's handler runs a nested event loop for 150 ms
//     after writing each list, as a handler that opens folders and shows a window does; a call
//     that comes while another runs writes "nested" first.
//   os_probe args LOG [ARG...]: writes its arguments to LOG, one a line.
//   os_probe window SECONDS: shows a window and ends after SECONDS.
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/SingleInstance.h"

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "args") {
        std::ofstream log(argv[2]);
        for (int i = 3; i < argc; ++i) log << argv[i] << "\n";
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "window") {
        QApplication app(argc, argv);
        QWidget w;
        w.setWindowTitle("probe");
        w.resize(120, 80);
        w.show();
        QTimer::singleShot(std::stoi(argv[2]) * 1000, &app, &QCoreApplication::quit);
        return app.exec();
    }
    const bool busy = argc >= 2 && std::string(argv[1]) == "busy";
    if (argc < 5 || (std::string(argv[1]) != "instance" && !busy)) return 2;
    QCoreApplication app(argc, argv);
    std::string logPath = argv[3];
    std::vector<std::string> paths(argv + 5, argv + argc);
    auto guard = CheckSingleInstance("tovarel", argv[2], paths);
    if (!guard) return 0;
    std::ofstream(logPath, std::ios::app) << "running\n";
    static int depth = 0;
    guard->OnSecondStart = [logPath, busy](const std::vector<std::string>& got) {
        ++depth;
        {
            std::ofstream log(logPath, std::ios::app);
            if (depth > 1) log << "nested\n";
            log << "told";
            for (const std::string& p : got) log << "|" << p;
            log << "\n";
        }
        if (busy) {
            // As a modal window does: a nested loop, which also runs deferred deletions.
            QEventLoop loop;
            QTimer::singleShot(150, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --depth;
    };
    QTimer::singleShot(std::stoi(argv[4]) * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
