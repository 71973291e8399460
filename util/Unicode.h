// Conversions between UTF-8, UTF-16 and the byte forms of files. Pure code:
// both platform implementations and the tools share it.
#pragma once

#include <string>
#include <string_view>

#include "TextLines.h"

namespace tarvik {

enum class TextEncoding { Legacy, Utf8Bom, Utf16LE, Utf16BE };

// The byte-order mark that starts a UTF-8 file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Whether the bytes are UTF-8 throughout: no sequence that Utf8ToUtf16
// would turn into U+FFFD.
bool IsUtf8(std::string_view s);

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
// The same into `out`, which has room for s.size() units; returns the units
// written.
size_t Utf8ToUtf16(std::string_view s, char16_t* out);
// A lone surrogate becomes U+FFFD (UTF-8 cannot carry it).
std::string Utf16ToUtf8(std::u16string_view s);
// Bytes that are mostly UTF-8, such as a POSIX file name, kept whole: each
// byte of a sequence that is no UTF-8 becomes one unit U+DC80 to U+DCFF (a
// lone low surrogate, which no UTF-8 decodes to), and the way back gives
// those bytes again, so that the bytes come back exactly as they were.
std::u16string Utf8ToUtf16KeepingBytes(std::string_view s);
std::string Utf16ToUtf8KeepingBytes(std::u16string_view s);

// Decodes UTF-16 bytes; an odd trailing byte is dropped.
std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian);

// Whether the bytes are plain ASCII, which every encoding here reads alike.
inline bool IsAscii(std::string_view s) {
    for (const char c : s) {
        if (c & 0x80) return false;
    }
    return true;
}

// The encoding that a file's byte-order mark names (Legacy without one), and
// the length of that mark, which is at most kLongestMark bytes.
inline constexpr size_t kLongestMark = 3;
TextEncoding DetectEncoding(std::string_view bytes, size_t& markLength);

// Decodes a whole file's bytes by its byte-order mark; without one, the
// legacy decoder is used. Returns the encoding that was chosen.
TextEncoding DecodeFileBytes(std::string_view bytes, std::u16string& out,
                             std::u16string (*legacy)(std::string_view));

// A file's lines (as ForEachTextLine splits them), each decoded alone by the
// file's byte-order mark, the legacy decoder without one: an 8-bit file is
// split on its bytes before anything is decoded, so that a character cut
// short at a line's end cannot swallow the break (it decodes as the
// decoder's replacement). Returns the encoding.
template <typename F>
TextEncoding ForEachDecodedLine(std::string_view bytes, std::u16string (*legacy)(std::string_view),
                                F&& apply) {
    size_t mark = 0;
    const TextEncoding encoding = DetectEncoding(bytes, mark);
    const std::string_view body = bytes.substr(mark);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        const std::u16string text = Utf16BytesToText(body, encoding == TextEncoding::Utf16BE);
        ForEachTextLine<char16_t>(text, apply);
        return encoding;
    }
    ForEachTextLine<char>(body, [&](std::string_view line) {
        const std::u16string decoded =
            encoding == TextEncoding::Utf8Bom ? Utf8ToUtf16(line) : legacy(line);
        apply(std::u16string_view(decoded));
    });
    return encoding;
}

}  // namespace tarvik
