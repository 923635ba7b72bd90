// Compiling a long frame script, writing it and reading its action list back, for growing statement
// counts; each step should take about twice as long as the one before.
//
//   action_list_bench [N...]      (defaults 10000 20000 40000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ASCompiler/ActionCompiler.h"
#include "swf/ActionRecords.h"
#include "swf/FlashMovie.h"
#include "swf/SWFReader.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point a, TClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Branches, loops, frame waits, hoisted function declarations and discarded values, over a few names so that
// the constant pool stays small.
std::string Script(int statements) {
    std::string s = "var a = 0;\nvar b = 1;\n";
    for (int i = 1; i < statements; ++i) {
        switch (i % 5) {
        case 0:
            s += "if (a > " + std::to_string(i) + ") { a = a - 1; } else { b = b + a; }\n";
            break;
        case 1:
            s += "a = a + " + std::to_string(i) + ";\n";
            break;
        case 2:
            s += "while (b > 100) { b = b / 2; }\n";
            break;
        case 3:
            s += i % 50 == 3 ? "function f" + std::to_string(i) + "() { return a; }\n" : "b = a * 2;\n";
            break;
        default:
            s += i % 10 == 4 ? "ifFrameLoaded (2) { a = 0; }\n" : "1;\n";
            break;
        }
    }
    return s;
}

struct TTimes {
    double Compile = 0, Write = 0, Read = 0;
    size_t Actions = 0;
};

TTimes Run(int statements) {
    std::string text = Script(statements);
    TTimes t;
    TFlashMovie movie(0, 0, 550, 400, 12, true);
    movie.SetVersion(8);
    auto t0 = TClock::now();
    if (!movie.FrameActions().CompileText(text)) {
        std::fprintf(stderr, "compile failed: %s\n", movie.MessageText().c_str());
        std::exit(1);
    }
    auto t1 = TClock::now();
    movie.ShowFrame();
    movie.MakeStream();
    TMemoryStream file;
    movie.SaveToStream(file);
    auto t2 = TClock::now();
    file.SetPosition(0);
    TSWFReader reader;
    reader.LoadFromStream(file);
    auto t3 = TClock::now();
    for (auto& tag : reader.Tags)
        if (auto* d = dynamic_cast<TSWFDoAction*>(tag.get())) t.Actions += d->Actions().Count();
    t.Compile = Seconds(t0, t1);
    t.Write = Seconds(t1, t2);
    t.Read = Seconds(t2, t3);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {10000, 20000, 40000};
    UseActionCompiler();
    std::printf("%10s %10s %12s %12s %12s %8s %8s\n", "statements", "actions", "compile s", "write s", "read s",
                "compile x", "read x");
    TTimes prev;
    for (size_t i = 0; i < counts.size(); ++i) {
        // The best of three runs, as the machine may be busy.
        TTimes t = Run(counts[i]);
        for (int k = 0; k < 2; ++k) {
            TTimes again = Run(counts[i]);
            t.Compile = std::min(t.Compile, again.Compile);
            t.Write = std::min(t.Write, again.Write);
            t.Read = std::min(t.Read, again.Read);
        }
        std::printf("%10d %10zu %12.3f %12.3f %12.3f", counts[i], t.Actions, t.Compile, t.Write, t.Read);
        if (i > 0) std::printf(" %8.2f %8.2f", t.Compile / prev.Compile, t.Read / prev.Read);
        std::printf("\n");
        prev = t;
    }
    return 0;
}
