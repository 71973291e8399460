// Holds the lines of an answer, or of a selection the stand-in host hands
// over, against the exchange file's keywords, as the host reads them: every
// line it would ignore or misread, with its number and why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Keyword.h"

namespace tarvik {

struct LineProblem {
    size_t line = 0;   // 1-based
    std::string what;  // in words, UTF-8
    std::string text;  // the line, UTF-8
};

// Why the host would ignore or misread the line where it stands, or empty
// when it reads the line as meant.
std::string CheckLine(std::u16string_view line, Place place);

// Every such line of a decoded file, in order.
std::vector<LineProblem> CheckLines(std::u16string_view text, Place place);

// "FILE:LINE: what: the line", for a list on a terminal.
std::string ProblemText(std::string_view file, const LineProblem& p);

}  // namespace tarvik
