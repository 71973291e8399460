// What only the stand-in host asks of the system, beside the product's own
// platform seam: making folders and starting helper programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// Creates a folder (its parent must exist); true when it exists afterwards.
bool CreateFolder(std::u16string_view name);

// Runs a program found on the PATH with the given arguments, no shell in
// between; returns its exit status, or -1 when it could not be started.
int RunProgram(const std::vector<std::u16string>& argv);

}  // namespace tarvik
