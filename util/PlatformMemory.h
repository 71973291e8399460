// Large stretches of fresh memory (the records of a large file, the chunks of
// a long answer): the system is asked to back them with large pages, so that
// they take a page fault every 2 MiB instead of every 4 KiB. Only advice: a
// system without such pages, or without room for them, gives small ones.
#pragma once

#include <cstddef>

namespace tarvik {

// The large page of the systems that have one (x86-64 and others): memory
// aligned to it and as long can be given as large pages.
inline constexpr size_t kLargePage = size_t{2} << 20;

// The whole large pages within [p, p + bytes), not yet touched, are asked
// for as large pages; a no-op where the system has no such advice.
void AdviseLargePages(void* p, size_t bytes) noexcept;

// The whole small pages within [p, p + bytes), which hold nothing needed, are
// given back to the system (reading them again gives zeros): the untouched
// end of a large page need not stay in memory.
void ReleasePages(void* p, size_t bytes) noexcept;

}  // namespace tarvik
