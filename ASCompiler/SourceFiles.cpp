/*
 * Reads script text and refuses what cannot be compiled whole. A file's bytes pass through the
 * same check that callers can apply to text already in memory: size first, then a search for a NUL
 * byte.
 */
#include "ASCompiler/SourceFiles.h"

#include "ASCompiler/CompileErrors.h"
#include "base/core/ReadRegularFile.h"

namespace {

std::string Where(const std::string& fileName, int line, int pos) {
    std::string at = "line: " + std::to_string(line) + " pos: " + std::to_string(pos);
    return fileName.empty() ? "in " + at : "in file: \"" + fileName + "\" " + at;
}

}  // namespace

std::string ReadSourceFile(const std::string& path) {
    std::string text = ReadRegularFileOrThrow<EActionCompileError>(path, kMaxSourceSize);
    CheckSourceText(text, path);
    return text;
}

void CheckSourceText(const std::string& text, const std::string& fileName) {
    if (text.size() > kMaxSourceSize)
        throw EActionCompileError((fileName.empty() ? "The script" : "The file \"" + fileName + "\"") + " has " +
                                  std::to_string(text.size()) + " bytes, more than the " +
                                  std::to_string(kMaxSourceSize) + " a script may have.");
    size_t nul = text.find('\0');
    if (nul == std::string::npos) return;
    int line = 1, pos = 1;
    for (size_t i = 0; i < nul; ++i) {
        if (text[i] == '\n') {
            ++line;
            pos = 1;
        } else {
            ++pos;
        }
    }
    throw EActionCompileError("The source holds a NUL byte " + Where(fileName, line, pos) + ".");
}
