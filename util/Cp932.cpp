#include "Cp932.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "Cp932Table.h"

namespace tarvik {

namespace {

using cp932::kFirstTrail;
using cp932::kLastTrail;
using cp932::kLeadBytes;
using cp932::kRows;
using cp932::kSingles;
using cp932::kUnknown;
using cp932::kUnwrittenLeads;

constexpr size_t kRowLength = kLastTrail - kFirstTrail + 1;
constexpr size_t kRowCount = std::size(kLeadBytes);
static_assert(std::size(kRows) == kRowCount);
static_assert(std::all_of(std::begin(kRows), std::end(kRows), [](std::u16string_view row) {
    return row.empty() || row.size() == kRowLength;
}));
static_assert(kSingles.size() == 0x80);

constexpr unsigned char kNoRow = 0xFF;

// The row of each byte, kNoRow for a byte that begins no two-byte character.
constexpr std::array<unsigned char, 256> kRowOf = [] {
    std::array<unsigned char, 256> rows{};
    rows.fill(kNoRow);
    for (size_t row = 0; row < kRowCount; ++row) {
        rows[kLeadBytes[row]] = static_cast<unsigned char>(row);
    }
    return rows;
}();

// Every lead byte with every byte after it, ready for the reader: what the
// two read as, or 0 where the lead byte does not take the next byte (a NUL)
// and stands alone.
using PairTable = std::array<std::array<char16_t, 256>, kRowCount>;
constexpr PairTable kPairs = [] {
    PairTable pairs{};
    for (size_t row = 0; row < kRowCount; ++row) {
        for (unsigned trail = 1; trail < 256; ++trail) {
            const bool inRow = !kRows[row].empty() && trail >= kFirstTrail && trail <= kLastTrail;
            const char16_t c = inRow ? kRows[row][trail - kFirstTrail] : u'\0';
            pairs[row][trail] = c ? c : kUnknown;
        }
    }
    return pairs;
}();

constexpr bool IsLeadByte(unsigned char b) { return kRowOf[b] != kNoRow; }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// What each character is written as: its single byte, its two bytes (lead
// byte first), or 0 where it has no form. Where a character has several
// codes, Windows writes the first, in the order of the bytes, outside the
// rows it never writes.
// Made when the program is built, so that no start of the program spends
// its time on it.
using CodeTable = std::array<uint16_t, 0x10000>;
constexpr CodeTable kCodes = [] {
    CodeTable codes{};
    const auto take = [&codes](char16_t c, unsigned code) {
        if (c && !codes[c]) codes[c] = static_cast<uint16_t>(code);
    };
    for (unsigned b = 0x80; b < 0x100; ++b) {
        if (!IsLeadByte(static_cast<unsigned char>(b))) take(kSingles[b - 0x80], b);
    }
    for (size_t row = 0; row < kRowCount; ++row) {
        const unsigned lead = kLeadBytes[row];
        if (std::find(std::begin(kUnwrittenLeads), std::end(kUnwrittenLeads), lead) !=
            std::end(kUnwrittenLeads)) {
            continue;
        }
        for (unsigned i = 0; i < kRows[row].size(); ++i) {
            take(kRows[row][i], lead << 8 | (kFirstTrail + i));
        }
    }
    return codes;
}();

}  // namespace

void AppendCp932Text(std::string_view text, std::u16string& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // Never more characters than bytes.
    const size_t at = out.size();
    out.resize(at + n);
    char16_t* const first = out.data() + at;
    char16_t* o = first;
    size_t i = 0;
    while (i < n) {
        // A run of ASCII, widened in one go.
        const size_t ascii = i;
        while (i < n && bytes[i] < 0x80) ++i;
        o = std::copy(bytes + ascii, bytes + i, o);
        // Then the characters beyond it; a lead byte's trail byte may lie in
        // the ASCII range.
        while (i < n && bytes[i] >= 0x80) {
            const unsigned char b = bytes[i];
            const unsigned char row = kRowOf[b];
            if (row != kNoRow && i + 1 < n) {
                if (const char16_t c = kPairs[row][bytes[i + 1]]) {
                    *o++ = c;
                    i += 2;
                    continue;
                }
            }
            *o++ = kSingles[b - 0x80];
            ++i;
        }
    }
    out.resize(at + static_cast<size_t>(o - first));
}

void AppendCp932Bytes(std::u16string_view text, std::string& out) {
    const CodeTable& codes = kCodes;
    // Never more than two bytes to a UTF-16 unit.
    const size_t at = out.size();
    out.resize(at + 2 * text.size());
    char* const first = out.data() + at;
    char* o = first;
    for (size_t i = 0; i < text.size();) {
        const char16_t c = text[i++];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            *o++ = '?';
            if (IsHighSurrogate(c) && i < text.size() && IsLowSurrogate(text[i])) ++i;
        } else if (const uint16_t code = codes[c]; code == 0) {
            *o++ = '?';
        } else {
            if (code > 0xFF) *o++ = static_cast<char>(code >> 8);
            *o++ = static_cast<char>(code & 0xFF);
        }
    }
    out.resize(at + static_cast<size_t>(o - first));
}

}  // namespace tarvik
