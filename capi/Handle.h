// The C interface's handle and the steps every call shares: what may go
// wrong is caught and said, pointers are checked, texts converted, and what
// the handle hands out is kept on it until its records change (a reading or
// a collection).
#pragma once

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
    // What the handle has handed out: each string of the object in UTF-8,
    // by the address of its own; the records that hold strings, as copies.
    std::unordered_map<const std::u16string*, std::string> texts;
    std::vector<tarvik_text> textRecords;
    std::vector<tarvik_dim> dimRecords;
    std::vector<tarvik_block> blockRecords;
    bool copiesMade = false;
    std::string answer;

    // The records changed: what was handed out of them goes.
    void RecordsChanged() {
        texts.clear();
        textRecords.clear();
        dimRecords.clear();
        blockRecords.clear();
        copiesMade = false;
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

// Runs a call on the handle, with everything that may go wrong said.
template <typename F>
tarvik_status Call(tarvik_data* jw, F&& f) {
    if (!jw) return TARVIK_BAD_ARGUMENT;
    try {
        jw->error.clear();
        return f();
    } catch (const std::bad_alloc&) {
        return Fail(jw, TARVIK_OUT_OF_MEMORY, "memory ran out");
    }
}

// The same for a call that changes the records: reading or collecting.
template <typename F>
tarvik_status Change(tarvik_data* jw, F&& f) {
    if (jw) jw->RecordsChanged();
    return Call(jw, f);
}

// The handle's string `s` in UTF-8, converted once until the records change.
inline const char* Kept(tarvik_data* jw, const std::u16string& s) {
    auto [at, made] = jw->texts.try_emplace(&s);
    if (made) at->second = Utf16ToUtf8(s);
    return at->second.c_str();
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
