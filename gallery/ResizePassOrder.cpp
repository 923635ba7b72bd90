#include "gallery/ResizePassOrder.h"

#include <algorithm>
#include <numeric>

std::vector<size_t> ResizeStartOrder(const std::vector<uint64_t>& costs, size_t run) {
    std::vector<size_t> order(costs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (run < 2) return order;
    // Runs end at the list's end: the last run, whose pictures finish the pass, is a full one.
    for (size_t end = order.size(); end > 0;) {
        const size_t begin = end > run ? end - run : 0;
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(begin),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](size_t a, size_t b) { return costs[a] > costs[b]; });
        end = begin;
    }
    return order;
}
