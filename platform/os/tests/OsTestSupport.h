/*
 * Gives the tests the path of the helper program and a file's whole text.
 */
#pragma once
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ProbePath() { return std::string(TOVAREL_BINARY_DIR) + "/tests/os_probe"; }

/* A missing file reads as empty, so callers can poll a log before it exists. */
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
