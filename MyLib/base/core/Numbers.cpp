#include "base/core/Numbers.h"
