// The files a writer makes beside the file it replaces, as both platforms
// name them: "<file>.<process>-<n>.new". A save that dies leaves one behind;
// the next save of the same file removes those that no writer holds locked.
// The process number only keeps the names of writers apart: in another
// container or on another machine the same number is another process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

inline constexpr std::u16string_view kNewFileEnd = u".new";
// A writer tries this many names of its own before it gives up.
inline constexpr unsigned kNewFileAttempts = 100;

// The name of a writer's new file for the file `path`.
std::u16string NewFileName(std::u16string_view path, uint64_t process, unsigned attempt);

// Whether `entry` (a name in the folder, without the folder) is named as a
// writer's new file for the file named `stem` (without its folder).
bool IsNewFileOf(std::u16string_view entry, std::u16string_view stem);

}  // namespace tarvik
