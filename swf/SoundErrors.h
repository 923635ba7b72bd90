#pragma once
#include "base/core/Errors.h"

// A sound file that cannot be opened or read.
class ESoundFileError : public ETovarelError {
public:
    using ETovarelError::ETovarelError;
};
