// The growth rule of the entity arrays, the index and the output buffer: the
// count is raised first, and when the new count leaves the remainder 1 by 1000
// the array's length becomes count + 999. std::vector keeps its capacity
// growing geometrically underneath, so a million entries cost a handful of
// reallocations, not a thousand.
#pragma once

#include <cstddef>
#include <vector>

namespace tarvik {

inline constexpr size_t kGrowthBlock = 1000;

// The array's length after the count has been raised to `count`.
constexpr size_t BlockLength(size_t count, size_t length) {
    return count % kGrowthBlock == 1 || count > length ? count + kGrowthBlock - 1 : length;
}

// Raises the count and returns the entry it now covers, growing the array by
// the rule.
template <typename Count, typename T>
T& GrowAndTake(Count& count, std::vector<T>& array) {
    ++count;
    const size_t n = static_cast<size_t>(count);
    array.resize(BlockLength(n, array.size()));
    return array[n - 1];
}

}  // namespace tarvik
