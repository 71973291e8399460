/*
 * Converts between UTF-8, UTF-16 and raw file bytes. Decoding and validation share one strict
 * sequence reader, while the decode and encode loops take a callback that settles what becomes of
 * input with no proper counterpart. The plain conversions put U+FFFD there; the byte-keeping pair
 * maps each bad byte to a lone low surrogate and back, so arbitrary bytes survive the round trip.
 * File decoding picks its converter by the byte order mark and falls back to the caller's legacy
 * decoder.
 */
#include "Unicode.h"

namespace tarvik {

namespace {

// Where a byte that is no UTF-8 is kept: U+DC80 to U+DCFF.
constexpr char16_t kKeptByte = 0xDC00;

// The code point of the UTF-8 sequence at p[i] (of n bytes) and its length;
// 0 when the bytes there are no UTF-8 sequence.
inline int NextCodePoint(const unsigned char* p, size_t i, size_t n, char32_t& cp) {
    // The caller guarantees i < n. On a return of 0, cp may hold a partial value and must not be
    // used.
    const unsigned c = p[i];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    int len = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    }
    // A length still 0 means a stray continuation byte or a lead of 0xF8 and above; the second
    // test catches a sequence cut off by the end of the input.
    if (len == 0 || i + len > n) return 0;
    for (int k = 1; k < len; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Rejects overlong forms (C0 80 would give 0, below the minimum 0x80), values past U+10FFFF
    // and encoded surrogates. Refusing the last keeps a decoded U+DC80 to U+DCFF unambiguous: in
    // Decode's output it can only be a kept byte or half of a pair.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

inline char16_t* PutCodePoint(char32_t cp, char16_t* o) {
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and so gives D83D DE00.
        cp -= 0x10000;
        *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        *o++ = static_cast<char16_t>(cp);
    }
    return o;
}

// Decodes `s` into `out` (room for s.size() units), each byte that is no
// UTF-8 becoming what `invalid` makes of it.
template <typename Invalid>
size_t Decode(std::string_view s, char16_t* out, Invalid&& invalid) {
    char16_t* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            *o++ = static_cast<char16_t>(p[i++]);
            continue;
        }
        char32_t cp = 0;
        const int len = NextCodePoint(p, i, n, cp);
        if (len == 0) {
            *o++ = invalid(p[i]);
            // Steps over one byte only, so that a valid character right after a broken sequence is
            // not lost: E3 81 41 gives two invalid bytes, then "A".
            ++i;
            continue;
        }
        o = PutCodePoint(cp, o);
        i += static_cast<size_t>(len);
    }
    return static_cast<size_t>(o - out);
}

// Encodes `s` as UTF-8; a lone surrogate goes to `lone`, which appends its
// bytes.
template <typename Lone>
std::string Encode(std::u16string_view s, Lone&& lone) {
    std::string out;
    // Only a first guess; a unit can need three bytes, and the string grows when it must.
    out.reserve(s.size() + s.size() / 2);
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = s[i];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // The callback returns true when it has appended the bytes itself; on false the
            // surrogate is written as U+FFFD.
            if (lone(static_cast<char16_t>(cp), out)) continue;
            cp = 0xFFFD;
        }
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        }
        // The last continuation byte is the same for the two-, three- and four-byte forms, so the
        // branches above leave it out.
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

}  // namespace

// An empty text passes, and so does pure ASCII.
bool IsUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    char32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        const int len = NextCodePoint(p, i, s.size(), cp);
        if (len == 0) return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    // Never more units than bytes: written in place, then cut to size.
    std::u16string out(s.size(), u'\0');
    out.resize(Utf8ToUtf16(s, out.data()));
    return out;
}

// The caller provides room for s.size() units. No terminator is written; the return value is the
// number of units used.
size_t Utf8ToUtf16(std::string_view s, char16_t* out) {
    return Decode(s, out, [](unsigned char) { return u'\uFFFD'; });
}

std::string Utf16ToUtf8(std::u16string_view s) {
    return Encode(s, [](char16_t, std::string&) { return false; });
}

std::u16string Utf8ToUtf16KeepingBytes(std::string_view s) {
    std::u16string out(s.size(), u'\0');
    out.resize(Decode(s, out.data(),
                      [](unsigned char b) { return static_cast<char16_t>(kKeptByte + b); }));
    return out;
}

// Undoes Utf8ToUtf16KeepingBytes: U+DCE3 standing alone becomes the byte E3 again. Lone surrogates
// outside U+DC80 to U+DCFF stand for no byte and become U+FFFD.
std::string Utf16ToUtf8KeepingBytes(std::u16string_view s) {
    return Encode(s, [](char16_t unit, std::string& out) {
        if (unit < kKeptByte + 0x80 || unit > kKeptByte + 0xFF) return false;
        out.push_back(static_cast<char>(unit - kKeptByte));
        return true;
    });
}

std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    // An odd last byte is dropped.
    out.resize(bytes.size() / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned a = p[2 * i], b = p[2 * i + 1];
        // The bytes 42 30 give U+3042 in little-endian order and U+4230 in big-endian order.
        out[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    return out;
}

// Looks at the mark alone, never at the content, so UTF-8 without a mark is reported as Legacy.
// Inputs shorter than a mark are fine, since substr stops at the end.
TextEncoding DetectEncoding(std::string_view bytes, size_t& markLength) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        return markLength = kUtf8Bom.size(), TextEncoding::Utf8Bom;
    if (bytes.substr(0, 2) == "\xFF\xFE") return markLength = 2, TextEncoding::Utf16LE;
    if (bytes.substr(0, 2) == "\xFE\xFF") return markLength = 2, TextEncoding::Utf16BE;
    markLength = 0;
    return TextEncoding::Legacy;
}

// The mark is cut off before decoding and does not appear in the text. The legacy function is
// called only when there is no mark, and then receives all the bytes.
TextEncoding DecodeFileBytes(std::string_view bytes, std::u16string& out,
                             std::u16string (*legacy)(std::string_view)) {
    size_t mark = 0;
    const TextEncoding encoding = DetectEncoding(bytes, mark);
    const std::string_view body = bytes.substr(mark);
    switch (encoding) {
        case TextEncoding::Utf8Bom:
            out = Utf8ToUtf16(body);
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            out = Utf16BytesToText(body, encoding == TextEncoding::Utf16BE);
            break;
        case TextEncoding::Legacy:
            out = legacy(body);
            break;
    }
    return encoding;
}

}  // namespace tarvik
