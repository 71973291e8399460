// A test's hold on the reader of a large file: the size of its pieces, and
// whether the tokenizing thread parses a line's numbers itself, asked at
// every line instead of the reader's own choice.
#pragma once

#include <cstddef>
#include <functional>

namespace tarvik {

// An empty function restores the reader's own choice.
void SetNumbersAheadProbe(std::function<bool()> probe);

// The size of the pieces in which a file is read (0: the reader's own), so
// that the pieces part a small file anywhere.
void SetReadPieceSize(size_t bytes);

}  // namespace tarvik
