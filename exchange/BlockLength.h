// The growth rule shared by the entity arrays, the index and the output
// buffer: the count is raised first, and when the new count leaves the
// remainder 1 by 1000 the array's length becomes count + 999.
#pragma once

#include <cstddef>

namespace tarvik {

inline constexpr size_t kGrowthBlock = 1000;

// The array's length after the count has been raised to `count`.
constexpr size_t BlockLength(size_t count, size_t length) {
    return count % kGrowthBlock == 1 || count > length ? count + kGrowthBlock - 1 : length;
}

}  // namespace tarvik
