#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes a file the program rewrites: the data goes to a temporary file in the same folder, is
// flushed to disk and renamed over the old file, so a failed write never loses what was there.
// A new file gets the permissions the umask allows; an existing one keeps its own. Temporary
// files that earlier writes of the same file left behind when they were killed are removed first.
// False with the reason in *error (when given) on failure; the old file is then untouched.
bool SaveFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
bool SaveFileAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);
// The source's bytes written to target in the same way, a copy cut short leaving the old target;
// not flushed to disk (a build's copies, which the next build makes again, are many).
bool CopyFileAtomic(const std::string& source, const std::string& target, std::string* error = nullptr);

// The data written to path as SaveFileAtomic does, without the flushes to disk (files a build
// makes again, such as pictures).
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

// Removes from folder (not below it) what killed writes of this program left: the temporary files
// of the writes above ("name.tmp-XXXXXX") that no write holds, and those of its earlier versions
// (".name.swf.XXXXXX" of a movie, "name.jpg.tmp<digits>" of a picture). Returns how many went.
int RemoveLeftOverWrites(const std::string& folder);

// The whole file; false with the reason when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content, std::string* error = nullptr);
