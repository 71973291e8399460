// A batch of output lines on their way to the buffer: each line's fixed part
// with its numbers kept apart, to be written by whichever thread has time.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MemLines.h"
#include "OutputLine.h"

namespace tarvik {

class LineBatch {
public:
    // Line number `count`: a caller's line as it stands (for the buffer to
    // look at), or one with numbers to write.
    void Add(std::string_view line, size_t count) {
        text_.append(line);
        lines_.push_back({text_.size(), numbers_.size(), count, false});
    }
    void Add(const OutputLine& line, size_t count) {
        text_.append(line.Text());
        numbers_.insert(numbers_.end(), line.Numbers().begin(), line.Numbers().end());
        lines_.push_back({text_.size(), numbers_.size(), count, line.Plain()});
    }
    size_t Lines() const { return lines_.size(); }

    // Writes the numbers into the lines now; the lines read the same after.
    void WriteNumbers();

    // Appends the lines to the buffer in order, their numbers written (in
    // `room` where a line is not plain).
    void AppendTo(TMemLines& mem, std::string& room) const {
        const char* const texts = numbersWritten_ ? written_.data() : text_.data();
        size_t textStart = 0, numbersStart = 0;
        for (const Line& l : lines_) {
            const size_t n = l.numbersEnd - numbersStart;
            AppendLine(mem, l.count, {texts + textStart, l.textEnd - textStart},
                       {numbers_.data() + numbersStart, n}, l.plain, room);
            textStart = l.textEnd;
            numbersStart = l.numbersEnd;
        }
    }

    void Clear() {
        text_.clear();
        numbers_.clear();
        lines_.clear();
        numbersWritten_ = false;
    }

private:
    struct Line {
        size_t textEnd, numbersEnd;  // in the texts and in numbers_
        size_t count;
        bool plain;
    };
    std::string text_;  // the lines' fixed parts back to back
    std::vector<PlacedNumber> numbers_;
    std::vector<Line> lines_;
    // The lines with their numbers written, once they are; it only grows,
    // so that its bytes are not set afresh for every batch.
    std::string written_;
    bool numbersWritten_ = false;
};

inline void LineBatch::WriteNumbers() {
    if (numbersWritten_) return;
    const size_t need = text_.size() + numbers_.size() * kFloatCharsRoom;
    if (written_.size() < need) written_.resize(need);
    char* out = written_.data();
    size_t textStart = 0, numbersStart = 0;
    for (Line& l : lines_) {
        const std::string_view line(text_.data() + textStart, l.textEnd - textStart);
        const size_t n = l.numbersEnd - numbersStart;
        out += WriteLine(line, {numbers_.data() + numbersStart, n}, out);
        textStart = l.textEnd;
        numbersStart = l.numbersEnd;
        l.textEnd = static_cast<size_t>(out - written_.data());
        l.numbersEnd = 0;
    }
    numbers_.clear();
    numbersWritten_ = true;
}

}  // namespace tarvik
