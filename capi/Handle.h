// The C interface's handle and the steps every call shares: what may go
// wrong is caught and said, pointers are checked, texts converted, and what
// the handle hands out is kept on it until its records change (a reading or
// a collection). No exception leaves a call, and a call that fails leaves
// the handle as it was or, for a collection, as consistent as before.
#pragma once

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "JwwGaibu.h"
#include "Platform.h"
#include "Unicode.h"
#include "tarvik/tarvik.h"

struct tarvik_data {
    // The object itself: a reading fills a new one, which takes the old
    // one's place only once it has been read whole.
    std::unique_ptr<tarvik::TJGdata> object = std::make_unique<tarvik::TJGdata>();
    tarvik::TJGdata& jg() { return *object; }
    const tarvik::TJGdata& jg() const { return *object; }
    // How the last reading went, and why it failed when it did.
    tarvik_status lastRead = TARVIK_NO_FILE;
    tarvik::ReadError lastReadWhy = tarvik::ReadError::NoFile;
    std::string error;
    // What the handle has handed out: each string of the object in UTF-8,
    // by the address of its own; the records that hold strings, as copies.
    std::unordered_map<const std::u16string*, std::string> texts;
    std::vector<tarvik_text> textRecords;
    std::vector<tarvik_dim> dimRecords;
    std::vector<tarvik_block> blockRecords;
    bool copiesMade = false;
    std::string answer;

    // The copies of the records that hold strings, which nothing has handed
    // out yet while copiesMade is false.
    void CopiesGone() noexcept {
        textRecords.clear();
        dimRecords.clear();
        blockRecords.clear();
        copiesMade = false;
    }
    // The records changed: what was handed out of them goes.
    void RecordsChanged() noexcept {
        texts.clear();
        CopiesGone();
    }
};

namespace tarvik::capi {

inline tarvik_status Fail(tarvik_data* jw, tarvik_status status, std::string_view why) {
    if (jw) {
        try {
            jw->error = why;
        } catch (const std::bad_alloc&) {
            jw->error.clear();
        }
    }
    return status;
}

// The status of the exception in flight: whatever a call could not finish
// for, it ran short of what the system gives (memory, a thread, a lock).
inline tarvik_status Caught(tarvik_data* jw) noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return Fail(jw, TARVIK_OUT_OF_MEMORY, "memory ran out");
    } catch (const std::length_error&) {
        return Fail(jw, TARVIK_OUT_OF_MEMORY, "memory ran out");
    } catch (...) {
        return Fail(jw, TARVIK_OUT_OF_MEMORY, "the system's resources ran out");
    }
}

// Runs a call on the handle, with everything that may go wrong said.
template <typename F>
tarvik_status Call(tarvik_data* jw, F&& f) noexcept {
    if (!jw) return TARVIK_BAD_ARGUMENT;
    try {
        jw->error.clear();
        return f();
    } catch (...) {
        return Caught(jw);
    }
}

// The same for a collection, which changes the records even when it fails
// (their arrays may have moved on the way).
template <typename F>
tarvik_status Change(tarvik_data* jw, F&& f) noexcept {
    if (jw) jw->RecordsChanged();
    return Call(jw, f);
}

// The same for a command that writes lines: one that stops halfway takes
// back what it added, so that the answer holds no half command.
template <typename F>
tarvik_status Writing(tarvik_data* jw, F&& f) noexcept {
    return Call(jw, [&] {
        TJGdata& g = jw->jg();
        const TJGdata::CommandMark before = g.MarkCommand();
        try {
            return f(g);
        } catch (...) {
            g.UndoCommand(before);
            throw;
        }
    });
}

// The handle's string `s` in UTF-8, converted once until the records change.
inline const char* Kept(tarvik_data* jw, const std::u16string& s) {
    if (const auto at = jw->texts.find(&s); at != jw->texts.end()) return at->second.c_str();
    std::string utf8 = Utf16ToUtf8(s);  // first: short of memory, nothing is kept
    return jw->texts.emplace(&s, std::move(utf8)).first->second.c_str();
}

// A text given as UTF-8: NULL, or bytes that are no UTF-8, are a bad argument.
inline bool Text16(const char* s, std::u16string& out) {
    if (!s || !IsUtf8(s)) return false;
    out = Utf8ToUtf16(s);
    return true;
}

inline std::u16string_view View16(const uint16_t* s) {
    const auto* p = reinterpret_cast<const char16_t*>(s);
    return std::u16string_view(p);
}

}  // namespace tarvik::capi
