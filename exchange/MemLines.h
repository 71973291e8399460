// The output line buffer t_Mem: lines kept as UTF-8 in large chunks of
// memory that never move, with the place of each line. A million lines cost a
// few allocations instead of a million small strings or repeated copies of
// one growing block, and UTF-8 answers are written straight from it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GrowthRule.h"
#include "Unicode.h"

namespace tarvik {

class TMemLines {
public:
    // The line at index i (0 to count - 1), as UTF-16 or as its UTF-8 bytes.
    std::u16string operator[](size_t i) const { return Utf8ToUtf16(Utf8(i)); }
    std::string_view Utf8(size_t i) const {
        const Span& s = spans_[i];
        return std::string_view(chunks_[s.chunk].get() + s.offset, s.length);
    }
    // The array's length, which grows in blocks of 1000 lines; the number of
    // lines in use is the owner's count (t_MemN).
    size_t Length() const { return length_; }

    // Appends line number `count` (1-based), growing the length by the rule.
    void Append(std::string_view utf8, size_t count) {
        if (spans_.size() + 1 != count && count - 1 < spans_.size()) spans_.resize(count - 1);
        length_ = BlockLength(count, length_);
        if (chunks_.empty() || used_ + utf8.size() > chunkSize_) {
            chunkSize_ = std::max(kChunk, utf8.size());
            chunks_.push_back(std::unique_ptr<char[]>(new char[chunkSize_]));
            used_ = 0;
        }
        utf8.copy(chunks_.back().get() + used_, utf8.size());
        spans_.push_back({static_cast<uint32_t>(chunks_.size() - 1), static_cast<uint32_t>(used_),
                          static_cast<uint32_t>(utf8.size())});
        used_ += utf8.size();
    }
    void Release() {
        std::vector<std::unique_ptr<char[]>>().swap(chunks_);
        std::vector<Span>().swap(spans_);
        used_ = chunkSize_ = length_ = 0;
    }

private:
    static constexpr size_t kChunk = size_t{1} << 20;
    struct Span {
        uint32_t chunk, offset, length;
    };
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::vector<Span> spans_;
    size_t used_ = 0, chunkSize_ = 0;
    size_t length_ = 0;
};

}  // namespace tarvik
