#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SWFTestUtil.h"

// A tag as built by the writer side and its exact bytes, header included.
struct TTagVector {
    std::string Name;
    std::function<std::unique_ptr<TSWFObject>()> Make;
    TBytes Bytes;
    uint8_t ReadClipVersion = 5;  // clip-action layout the reader is told
};

// Rows of the one table, grouped by topic; each file adds its group.
std::vector<TTagVector> ControlTagVectors();
std::vector<TTagVector> DisplayListTagVectors();
std::vector<TTagVector> ActionTagVectors();

inline void PrintTo(const TTagVector& V, std::ostream* Os) { *Os << V.Name; }
