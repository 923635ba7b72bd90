#include <gtest/gtest.h>

#include "TagVectors.h"

std::vector<TTagVector> ActionTagVectors() { return {}; }
