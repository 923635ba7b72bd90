#pragma once
#include <stdexcept>
#include <string>

// Root of every exception the libraries raise; each unit derives its own class with its fixed texts.
class ETovarelError : public std::runtime_error {
public:
    explicit ETovarelError(const std::string& msg) : std::runtime_error(msg) {}
};
