#pragma once
// The movie's import-protection password is kept only as its crypt text, which is what the movie
// writer stores; the password itself is never written to a file.
#include <string>

// The crypt text of a password typed by the user; empty for an empty password.
std::string ProtectPasswordHash(const std::string& password);
bool IsProtectPasswordHash(const std::string& text);
// A value read from a file: a crypt text is kept; anything else is a password written by hand and
// is replaced by its crypt text.
std::string StoredProtectPassword(const std::string& text);
