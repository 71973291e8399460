// Appending under the growth rule (BlockLength.h) to the entity arrays and
// the index. std::vector keeps its capacity growing geometrically underneath,
// so a million entries cost a handful of reallocations, not a thousand.
#pragma once

#include <vector>

#include "BlockLength.h"
#include "JwwGaibu.h"

namespace tarvik {

template <typename T>
T& GrowAndTake(Integer& count, std::vector<T>& array) {
    ++count;
    const size_t n = static_cast<size_t>(count);
    array.resize(BlockLength(n, array.size()));
    return array[n - 1];
}

}  // namespace tarvik
