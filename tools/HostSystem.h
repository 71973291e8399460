// What only the stand-in host asks of the system, beside the product's own
// platform seam: making folders and starting helper programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// A path given on the command line: its bytes, as the file system takes
// them (PathFromBytes).
std::u16string HostPath(std::string_view arg);

// Creates a folder (its parent must exist); true when it exists afterwards.
bool CreateFolder(std::u16string_view name);

// How a program run ended.
struct ProgramEnd {
    enum class How { Exited, NotStarted, Killed, TimedOut } how = How::NotStarted;
    int status = 0;    // the exit status, when it exited
    std::string said;  // the first line it wrote to its standard error
    bool Succeeded() const { return how == How::Exited && status == 0; }
};

// Runs a program found on the PATH with the given arguments, no shell in
// between, for at most `seconds`: one that takes longer is killed.
ProgramEnd RunProgram(const std::vector<std::u16string>& argv, int seconds);

}  // namespace tarvik
