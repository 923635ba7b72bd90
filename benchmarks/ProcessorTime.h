#pragma once
// Processor time (user + system) for the benchmarks: a figure that holds better than wall time on
// a machine that other work keeps busy.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace benchcpu {

// Seconds of the children this process has waited for (a tool run to its end).
inline double WaitedChildrenSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Seconds of this process and of every process below it still running (a web view's helpers).
inline double TreeSeconds() {
    const long tick = sysconf(_SC_CLK_TCK);
    std::map<long, std::pair<long, double>> procs;  // pid: parent, seconds
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(e.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        // Fields after the command's closing parenthesis: state, ppid, ..., utime (14), stime (15).
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        std::string skip;
        for (int i = 0; i < 9; ++i) rest >> skip;
        double utime = 0, stime = 0;
        rest >> utime >> stime;
        procs[std::stol(name)] = {ppid, (utime + stime) / tick};
    }
    const long self = getpid();
    double total = 0;
    for (const auto& [pid, entry] : procs) {
        for (long p = pid; p > 1;) {
            if (p == self) {
                total += entry.second;
                break;
            }
            auto it = procs.find(p);
            if (it == procs.end()) break;
            p = it->second.first;
        }
    }
    return total;
}

}  // namespace benchcpu
