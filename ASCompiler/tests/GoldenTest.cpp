// Disassembly of compiled snippets against the golden tables in tests/golden.
#include "ClassHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Strips every trailing newline, so the blank line between two cases in a table never counts as
// part of a listing: "Stop\n\n" becomes "Stop".
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

struct TGoldenCase {
    std::string Name, Source, Listing;
};

// Cases are "== name", the source, "--", the expected listing.
std::vector<TGoldenCase> ReadTable(const std::string& path) {
    std::ifstream in(path);
    std::vector<TGoldenCase> cases;
    std::string line;
    // 0 before the first heading, 1 inside a source, 2 inside a listing. Lines met in state 0 are
    // dropped, which also keeps cases.back() from being called on an empty vector.
    int part = 0;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) {
            cases.push_back({line.substr(3), "", ""});
            part = 1;
        } else if (line == "--" && part == 1) {
            part = 2;
        } else if (part == 1) {
            cases.back().Source += line + "\n";
        } else if (part == 2) {
            cases.back().Listing += line + "\n";
        }
    }
    for (auto& c : cases) c.Listing = Trimmed(c.Listing);
    return cases;
}

// Writes what ReadTable reads back unchanged: the blank line put before each later heading lands
// in the previous listing and is trimmed there. Source needs its final newline, or the "--" would
// not start a line of its own.
void WriteTable(const std::string& path, const std::vector<TGoldenCase>& cases) {
    std::ofstream out(path);
    for (size_t i = 0; i < cases.size(); ++i)
        out << (i ? "\n" : "") << "== " << cases[i].Name << "\n"
            << cases[i].Source << "--\n"
            << cases[i].Listing << (cases[i].Listing.empty() ? "" : "\n");
}

class GoldenTable : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenTable, MatchesListings) {
    std::string path = std::string(TOVAREL_SOURCE_DIR) + "/ASCompiler/tests/golden/" + GetParam() + ".txt";
    auto cases = ReadTable(path);
    ASSERT_FALSE(cases.empty()) << path;
    // Only the presence of the variable counts, so even an empty value or "0" turns updating on.
    // An update run compares nothing and rewrites the table with the listings just compiled.
    bool update = std::getenv("TOVAREL_UPDATE_GOLDEN") != nullptr;
    for (auto& c : cases) {
        // The buttons table compiles on() handlers into a button, the others frame scripts.
        const bool button = std::string(GetParam()) == "buttons";
        std::string got = Trimmed(button ? CompileButtonListing(c.Source) : CompileGolden(c.Source));
        if (update) c.Listing = got;
        else EXPECT_EQ(got, c.Listing) << GetParam() << ": " << c.Name << "\n" << c.Source;
    }
    if (update) WriteTable(path, cases);
}

INSTANTIATE_TEST_SUITE_P(Compiler, GoldenTable,
                         ::testing::Values("expressions", "properties", "paths", "operators", "calls", "builtins",
                                           "pool", "statements", "functions", "assignments", "declarations", "handlers",
                                           "buttons", "classes", "interfaces"));

}  // namespace
