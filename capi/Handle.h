// The C interface's handle and the steps every call shares: what may go
// wrong is caught and said, pointers are checked, texts converted, and what
// the handle hands out is kept on it until the next change.
#pragma once

#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "JwwGaibu.h"
#include "Unicode.h"
#include "tarvik/tarvik.h"

struct tarvik_data {
    tarvik::TJGdata jg;
    std::string error;
    // What the handle has handed out, valid until the next change.
    std::unordered_map<const void*, std::string> texts;
    std::deque<std::string> strings;
    std::vector<tarvik_text> textRecords;
    std::vector<tarvik_dim> dimRecords;
    std::vector<tarvik_block> blockRecords;
    bool copiesMade = false;
    bool readBytes = false;  // the last reading was of bytes handed over
    std::string answer;

    void Changed() {
        texts.clear();
        strings.clear();
        textRecords.clear();
        dimRecords.clear();
        blockRecords.clear();
        copiesMade = false;
        answer.clear();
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

// Runs a change of the handle, with everything that may go wrong said.
template <typename F>
tarvik_status Change(tarvik_data* jw, F&& f) {
    if (!jw) return TARVIK_BAD_ARGUMENT;
    try {
        jw->error.clear();
        jw->Changed();
        return f();
    } catch (const std::bad_alloc&) {
        return Fail(jw, TARVIK_OUT_OF_MEMORY, "memory ran out");
    }
}

// A text given as UTF-8: NULL is a bad argument.
inline bool Text16(const char* s, std::u16string& out) {
    if (!s) return false;
    out = Utf8ToUtf16(s);
    return true;
}

inline std::u16string_view View16(const uint16_t* s) {
    const auto* p = reinterpret_cast<const char16_t*>(s);
    return std::u16string_view(p);
}

}  // namespace tarvik::capi
