// The growth rule shared by the entity arrays, the index and the output
// buffer: the count is raised first, and when the new count leaves the
// remainder 1 by 1000 the array's length becomes count + 999. std::vector
// keeps its capacity growing geometrically underneath, so a million entries
// cost a handful of reallocations, not a thousand.
#pragma once

#include <vector>

#include "JwwGaibu.h"

namespace tarvik {

inline constexpr Integer kGrowthBlock = 1000;

template <typename T>
T& GrowAndTake(Integer& count, std::vector<T>& array) {
    ++count;
    if (count % kGrowthBlock == 1 || static_cast<size_t>(count) > array.size()) {
        array.resize(static_cast<size_t>(count) + kGrowthBlock - 1);
    }
    return array[static_cast<size_t>(count) - 1];
}

}  // namespace tarvik
