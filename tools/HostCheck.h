// The stand-in host's bench for a command's author: an answer checked as
// the host will read it, and a selection checked as it is handed over.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// `tarvik-host check FILE`: lists on standard output every line of the
// answer the host would ignore or misread. 0 when there is none, 1 when
// there is one or the file cannot be read.
int CheckAnswerFile(std::string_view name);

// The lines of a selection file, each ending in CR LF, for a host file;
// false, having listed every bad line on standard error, when any line is
// not one the host writes in a selection or the file cannot be read.
bool ReadSelection(std::string_view name, std::u16string& lines);

}  // namespace tarvik
