/*
 * Decodes a whole file through ReadWhole and passes it to CheckLines, with a mode that says which
 * lines are allowed. CheckAnswerFile prints the problems as its result and turns them into an exit
 * status. ReadSelection prints them as errors and hands the lines on only when there are none.
 */
#include "HostCheck.h"

#include <cstdio>

#include "HostRules.h"
#include "HostSystem.h"
#include "LineCheck.h"
#include "Platform.h"
#include "TextLines.h"
#include "Unicode.h"

namespace tarvik {

namespace {

// The decoded file, as the reader decodes it; false, having said why, when
// it cannot be read.
bool ReadWhole(std::string_view name, std::u16string& text) {
    TextFile file = ReadTextFile(HostPath(name), kMaxExchangeFileBytes);
    if (!file.ok) {
        std::fprintf(stderr, "tarvik-host: cannot read %s: %s\n", std::string(name).c_str(),
                     std::string(ReadErrorText(file.why)).c_str());
        return false;
    }
    text = std::move(file.text);
    return true;
}

}  // namespace

int CheckAnswerFile(std::string_view name) {
    std::u16string text;
    if (!ReadWhole(name, text)) return 1;
    const auto problems = CheckLines(text, kInAnswer);
    for (const LineProblem& p : problems) std::printf("%s\n", ProblemText(name, p).c_str());
    // Output may still be buffered here, so a failed write can first show now; a lost report must
    // not end in 0.
    if (std::fflush(stdout) != 0) return 1;
    return problems.empty() ? 0 : 1;
}

bool ReadSelection(std::string_view name, std::u16string& lines) {
    std::u16string text;
    if (!ReadWhole(name, text)) return false;
    const auto problems = CheckLines(text, kInSelection);
    for (const LineProblem& p : problems) {
        std::fprintf(stderr, "tarvik-host: %s\n", ProblemText(name, p).c_str());
    }
    // Refused only after every problem is listed, and before `lines` is touched.
    if (!problems.empty()) return false;
    ForEachTextLine(std::u16string_view(text), [&lines](std::u16string_view line) {
        lines += line;
        lines += u"\r\n";
    });
    return true;
}

}  // namespace tarvik
