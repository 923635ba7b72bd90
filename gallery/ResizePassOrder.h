#pragma once
// The order in which the resize pass's workers take their pictures: the list cut into runs of a
// given length counted from its end, each run largest first, so that no worker is left alone with
// a big picture at the end while a run's results wait at most one run for their turn in the list.
#include <cstddef>
#include <cstdint>
#include <vector>

// Start order: element k is the list index the pool's k-th item decodes. Equal costs keep list
// order; a run of 1 (or fewer) keeps the list as it is.
std::vector<size_t> ResizeStartOrder(const std::vector<uint64_t>& costs, size_t run);
