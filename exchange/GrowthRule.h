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

// Grows the array by the rule for one entry more than `count` covers; short
// of memory, it stays as it was.
template <typename Count, typename T>
void GrowForOneMore(Count count, std::vector<T>& array) {
    array.resize(BlockLength(static_cast<size_t>(count) + 1, array.size()));
}

// Raises the count and returns the entry it now covers, growing the array by
// the rule. The count is raised only once the array has room: short of
// memory, both stay as they were.
template <typename Count, typename T>
T& GrowAndTake(Count& count, std::vector<T>& array) {
    GrowForOneMore(count, array);
    return array[static_cast<size_t>(count++)];
}

}  // namespace tarvik
