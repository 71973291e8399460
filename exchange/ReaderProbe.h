// A test's hold on the reader of a large file: whether the tokenizing thread
// parses a line's numbers itself, asked at every line instead of the
// reader's own choice, so that a test can switch it at any line.
#pragma once

#include <functional>

namespace tarvik {

// An empty function restores the reader's own choice.
void SetNumbersAheadProbe(std::function<bool()> probe);

}  // namespace tarvik
