// A second program for the tests.
//   os_probe instance FOLDER LOG SECONDS [PATH...]: takes the single-instance guard; the running
//     one writes "running" and each handed-over path list to LOG, and ends after SECONDS.
//   os_probe args LOG [ARG...]: writes its arguments to LOG, one a line.
//   os_probe window SECONDS: shows a window and ends after SECONDS.
#include <QApplication>
#include <QCoreApplication>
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
  if (argc < 5 || std::string(argv[1]) != "instance") return 2;
  QCoreApplication app(argc, argv);
  std::string logPath = argv[3];
  std::vector<std::string> paths(argv + 5, argv + argc);
  auto guard = CheckSingleInstance("tovarel", paths, argv[2]);
  if (!guard) return 0;
  std::ofstream(logPath, std::ios::app) << "running\n";
  guard->OnSecondStart = [logPath](const std::vector<std::string>& got) {
    std::ofstream log(logPath, std::ios::app);
    log << "told";
    for (const std::string& p : got) log << "|" << p;
    log << "\n";
  };
  QTimer::singleShot(std::stoi(argv[4]) * 1000, &app, &QCoreApplication::quit);
  return app.exec();
}
