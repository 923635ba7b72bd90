#pragma once
#include <string>
#include <vector>

// One source being read: the main text or an included file, with its read position.
struct TSourceState {
    std::string Data;
    size_t Pos = 0;
    int Line = 1;
    int Column = 0;
    std::string FileName;  // as written in the #include; empty for the main source
    std::string FullPath;  // resolved path of an included file; empty for the main source
};

// The sources suspended while an included file is read, innermost last.
using TIncludeStack = std::vector<TSourceState>;
