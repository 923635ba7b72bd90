#pragma once
#include <stdexcept>
#include <string>

// Root of every exception the libraries raise; each unit derives its own class with its fixed texts.
class ETovarelError : public std::runtime_error {
public:
    explicit ETovarelError(const std::string& msg) : std::runtime_error(msg) {}
};

// A text or value that does not convert (integer readers, date encoding).
class EConvertError : public ETovarelError {
public:
    explicit EConvertError(const std::string& msg) : ETovarelError(msg) {}
};
