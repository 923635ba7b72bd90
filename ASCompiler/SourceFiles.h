#pragma once
#include <cstddef>
#include <string>

// The largest script, class or included file the compiler reads.
constexpr std::size_t kMaxSourceSize = 8u << 20;

// A source file's bytes; a missing file, a folder, a device or a file over the limit raises
// EActionCompileError naming the file.
std::string ReadSourceFile(const std::string& path);

// Refuses a source over the limit or holding a NUL byte (which would end it early); the message
// names the file unless it is the main source (an empty name).
void CheckSourceText(const std::string& text, const std::string& fileName);
