// The files a writer makes beside the file it replaces, as both platforms
// name them: "<file>.<process>-<n>.new". A save that dies leaves one behind;
// the next save of the same file removes those whose process is gone.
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

// Whether `entry` (a name in the folder, without the folder) is a new file
// left for the file named `stem` (without its folder), and by which process.
bool NewFileOwner(std::u16string_view entry, std::u16string_view stem, uint64_t& process);

}  // namespace tarvik
