// imgtool plugins DIR: the image plug-ins a folder holds, as the program loads them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/core/Picture.h"
#include "imaging/core/SpiPlugins.h"

int PluginsCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: imgtool plugins DIR\n");
        return 2;
    }
    if (!std::filesystem::is_directory(args[0])) {
        std::fprintf(stderr, "imgtool: %s: not a folder\n", args[0].c_str());
        return 1;
    }
    // The table is declared before the set that points to it, so it is destroyed after the set.
    // The options and the table are also in place before the folder is given.
    TPictureFormats formats;
    TSPIs set;
    set.SearchOptions = SpsSet(spsUseAbsolutePath);
    set.AutoSearch = false;
    set.Formats = &formats;
    set.SetPlugInAbsolutePath(args[0]);
    for (size_t i = 0; i < set.Count(); ++i) {
        const TSPI& p = set.Items(i);
        std::string exts;
        // The separator goes in front of every ending but the first, so two endings come out with
        // one space between them and none at the ends.
        for (const std::string& e : p.Extensions()) exts += (exts.empty() ? "" : " ") + e;
        std::printf("%s\t%s\t%s\t%s\n", std::filesystem::path(p.ModuleFileName()).filename().c_str(),
                    p.Version().c_str(), p.Name().c_str(), exts.c_str());
    }
    for (const std::string& s : set.Skipped()) std::printf("skipped\t%s\n", s.c_str());
    return 0;
}
