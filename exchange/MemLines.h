// The output line buffer t_Mem: the lines as UTF-8, each with its CR LF, back
// to back in large chunks of memory that never move, so that the answer is
// written from it as it stands. Nothing is kept per line, except where a line
// holds more than ASCII, which the legacy code page must convert: each chunk
// notes where its lines of that kind start, as they are appended.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "GrowthRule.h"
#include "PlatformMemory.h"
#include "TextLines.h"
#include "Unicode.h"
#include "WordScan.h"

namespace tarvik {

class TMemLines {
public:
    static constexpr std::string_view kLineEnd = "\r\n";

    // Appends line number `count` (1-based) and grows the length by the rule.
    // A count below the lines held drops the lines from there on first. A
    // CR, LF, NUL or SUB inside the line becomes a space: one command stays
    // one line, and the answer whole, whatever text a caller hands in.
    void Append(std::string_view utf8, size_t count) {
        std::memcpy(Room(utf8.size(), count), utf8.data(), utf8.size());
        CommitChecked(utf8.size());
    }

    // The same in two steps, so that a line is written in place rather than
    // copied: room for line number `count` of at most `most` bytes, then the
    // line appended once its `size` bytes are written there. Commit takes a
    // line known to be ASCII without control characters, as the writer's
    // numbers and keywords are, without looking at it; CommitChecked looks
    // at it as Append does.
    char* Room(size_t most, size_t count) {
        const size_t need = most + kLineEnd.size();
        if (count <= lines_ || chunks_.empty() || chunks_.back().used + need > chunks_.back().size)
            [[unlikely]] {
            return RoomAfresh(most, count);
        }
        length_ = BlockLength(count, length_);
        Chunk& c = chunks_.back();
        return c.bytes.get() + c.used;
    }
    void Commit(size_t size) {
        Chunk& c = chunks_.back();
        std::memcpy(c.bytes.get() + c.used + size, kLineEnd.data(), kLineEnd.size());
        c.used += size + kLineEnd.size();
        ++lines_;
    }
    void CommitChecked(size_t size) {
        Chunk& c = chunks_.back();
        char* const line = c.bytes.get() + c.used;
        if (MayBreakOrBeyondAscii(std::string_view(line, size))) {
            bool beyond = false;
            for (size_t k = 0; k < size; ++k) {
                if (CutsTheText(line[k])) line[k] = ' ';
                if (static_cast<unsigned char>(line[k]) & 0x80) beyond = true;
            }
            if (beyond) c.beyondAscii.push_back(c.used);
        }
        Commit(size);
    }

    // The line at index i, without its line end; walks the buffer, for tests
    // and tools.
    std::string_view Utf8(size_t i) const {
        std::string_view line;
        ForEachLine(i + 1, [&](std::string_view l) { line = l; });
        return line;
    }
    std::u16string operator[](size_t i) const { return Utf8ToUtf16(Utf8(i)); }

    // The lines held, which the owner's count may be below.
    size_t Held() const { return lines_; }

    // The array's length, which grows in blocks of 1000 lines; the number of
    // lines in use is the owner's count (t_MemN).
    size_t Length() const { return length_; }

    // The first `count` lines with their line ends, in as few pieces as the
    // chunks allow.
    template <typename Sink>
    void ForEachPiece(size_t count, Sink&& sink) const {
        if (count >= lines_) {
            for (const Chunk& c : chunks_) sink(std::string_view(c.bytes.get(), c.used));
            return;
        }
        ForEachLine(count, [&](std::string_view line) {
            sink(std::string_view(line.data(), line.size() + kLineEnd.size()));
        });
    }

    // The first `count` lines with their line ends, in as few pieces as the
    // chunks allow, except that `convert` is handed each line beyond ASCII
    // (without its line end) instead.
    template <typename Sink, typename Convert>
    void ForEachPieceConverting(size_t count, Sink&& sink, Convert&& convert) const {
        if (count < lines_) {
            ForEachLine(count, [&](std::string_view line) {
                if (IsAscii(line)) {
                    sink(std::string_view(line.data(), line.size() + kLineEnd.size()));
                } else {
                    convert(line);
                    sink(kLineEnd);
                }
            });
            return;
        }
        for (const Chunk& c : chunks_) {
            const char* const begin = c.bytes.get();
            const char* run = begin;  // start of the lines that go out as they are
            for (const size_t at : c.beyondAscii) {
                const char* const start = begin + at;
                const char* const stop =
                    static_cast<const char*>(std::memchr(start, '\n', c.used - at)) - 1;
                if (start > run) sink(std::string_view(run, static_cast<size_t>(start - run)));
                convert(std::string_view(start, static_cast<size_t>(stop - start)));
                sink(kLineEnd);
                run = stop + kLineEnd.size();
            }
            const char* const end = begin + c.used;
            if (end > run) sink(std::string_view(run, static_cast<size_t>(end - run)));
        }
    }

    // The first `count` lines, each without its line end.
    template <typename F>
    void ForEachLine(size_t count, F&& apply) const {
        for (const Chunk& c : chunks_) {
            const char* p = c.bytes.get();
            const char* const end = p + c.used;
            while (p < end) {
                if (count-- == 0) return;
                const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p)) - 1;
                apply(std::string_view(p, static_cast<size_t>(eol - p)));
                p = eol + kLineEnd.size();
            }
        }
    }

    // Appends the lines of `later`, counted on from line number `count` of
    // this buffer, as if they had been appended here one by one; their bytes
    // stay where they are.
    // Short of memory for it, both stay as they were.
    void Adopt(size_t count, TMemLines&& later) {
        chunks_.reserve(chunks_.size() + later.chunks_.size());
        if (count < lines_) Truncate(count);
        ReleaseTail();  // no line comes after it there
        const size_t total = count + later.lines_;
        for (size_t c = count + 1; c <= total; ++c) length_ = BlockLength(c, length_);
        for (Chunk& c : later.chunks_) chunks_.push_back(std::move(c));
        lines_ = total;
        later.Release();
    }

    // The last chunk's room after its lines, which a large page holds in
    // memory whole, given back until lines fill it.
    void ReleaseTail() noexcept {
        if (chunks_.empty() || !chunks_.back().bytes.get_deleter().large) return;
        Chunk& c = chunks_.back();
        ReleasePages(c.bytes.get() + c.used, c.size - c.used);
    }

    void Release() {
        std::vector<Chunk>().swap(chunks_);
        lines_ = length_ = 0;
    }

private:
    // Chunks double from the first up to the largest: a short answer (the
    // usual one) takes little memory, a long one few chunks, each in large
    // pages of its own.
    static constexpr size_t kFirstChunk = size_t{1} << 16;
    static constexpr size_t kChunkDoublings = 5;  // up to 2 MiB
    static_assert(kFirstChunk << kChunkDoublings == kLargePage);
    struct ChunkFree {
        bool large;
        void operator()(char* p) const noexcept {
            if (large) {
                ::operator delete[](p, std::align_val_t{kLargePage});
            } else {
                delete[] p;
            }
        }
    };
    using ChunkBytes = std::unique_ptr<char[], ChunkFree>;
    // A chunk of at least `size` bytes, and how many it has.
    static ChunkBytes NewChunk(size_t& size) {
        if (size < kLargePage) return ChunkBytes(new char[size], ChunkFree{false});
        size = (size + kLargePage - 1) / kLargePage * kLargePage;
        char* const p = static_cast<char*>(::operator new[](size, std::align_val_t{kLargePage}));
        AdviseLargePages(p, size);
        return ChunkBytes(p, ChunkFree{true});
    }
    struct Chunk {
        ChunkBytes bytes;
        size_t size, used;
        std::vector<size_t> beyondAscii;  // where its lines beyond ASCII start, in order
    };
    std::vector<Chunk> chunks_;
    size_t lines_ = 0;  // lines held, as the owner counted them at the last append
    size_t length_ = 0;

    // Drops lines or starts a chunk first, so that Room finds room.
    [[gnu::noinline]] char* RoomAfresh(size_t most, size_t count) {
        if (count <= lines_) Truncate(count - 1);
        const size_t need = most + kLineEnd.size();
        if (chunks_.empty() || chunks_.back().used + need > chunks_.back().size) {
            size_t size = std::max(kFirstChunk << std::min(chunks_.size(), kChunkDoublings), need);
            ChunkBytes bytes = NewChunk(size);
            chunks_.push_back({std::move(bytes), size, 0, {}});
        }
        return Room(most, count);
    }

    // Keeps the first `keep` lines.
    void Truncate(size_t keep) {
        size_t seen = 0;
        for (size_t k = 0; k < chunks_.size(); ++k) {
            Chunk& c = chunks_[k];
            const char* p = c.bytes.get();
            const char* const end = p + c.used;
            for (; seen < keep && p < end; ++seen) {
                p = static_cast<const char*>(std::memchr(p, '\n', end - p)) + 1;
            }
            if (seen == keep) {
                c.used = static_cast<size_t>(p - c.bytes.get());
                while (!c.beyondAscii.empty() && c.beyondAscii.back() >= c.used) {
                    c.beyondAscii.pop_back();
                }
                chunks_.resize(k + 1);
                break;
            }
        }
        lines_ = keep;
    }
};

}  // namespace tarvik
