#pragma once
#include <string>

#include "base/core/Errors.h"

// Raised by decoders and encoders for data they cannot handle.
class EImageError : public ETovarelError {
public:
    explicit EImageError(const std::string& msg) : ETovarelError(msg) {}
};
