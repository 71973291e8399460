// The legacy code page, CP932, reads and writes the same on every platform:
// as the Windows converter does, which the host's own reading is. Windows
// asks its converter; the other platforms read by tables made from its
// answers (Cp932.h), and the Windows build checks those tables against the
// converter byte for byte.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <random>
#include <string>
#include <vector>

#include "Cp932.h"
#include "Platform.h"

using namespace std::string_literals;
using namespace tarvik;

namespace {

std::string Hex(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        const auto u = static_cast<unsigned char>(b);
        out += {kDigits[u >> 4], kDigits[u & 0xF], ' '};
    }
    return out;
}

}  // namespace

// The bytes that are no CP932 character, as the host reads them: single
// bytes that Windows keeps, a lead byte that has nothing after it, and a lead
// byte whose trail makes no character (the trail is taken with it, an ASCII
// one too, but never a NUL).
TEST(LegacyCodePage, ReadsBytesThatAreNoCharacterAsWindowsDoes) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"\x80", u"\u0080"},
        {"\xA0", u"\uF8F0"},
        {"\xFD\xFE\xFF", u"\uF8F1\uF8F2\uF8F3"},
        {"a\x81", u"a\u30FB"},                  // a lead byte at the end
        {"\x81\x81", u"\uFF1D"},                // a lead byte as a trail byte
        {"a\x81\0b"s, u"a\u30FB\0b"s},          // a NUL is never a trail byte
        {"\x81\x20x", u"\u30FBx"},              // a space is taken as the trail
        {"\x81\nx", u"\u30FBx"},                // and so is a line feed
        {"\x81\x7F", u"\u30FB"},                // a gap in a row
        {"\x81\xFD\x82\xA0", u"\u30FB\u3042"},  // beyond the rows' trail bytes
        {"\x85\x40", u"\u30FB"},                // a row without characters
        {"\x81\x45", u"\u30FB"},                // the real one, for comparison
        {"\xED\x40\xFA\x5C", u"\u7E8A\u7E8A"},  // the same character in two rows
        {"\x83\x5C", u"\u30BD"},                // a valid trail in the ASCII range
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeLegacy(c.bytes), c.text) << Hex(c.bytes);
}

// What Windows writes where a character has several codes, or none without
// a look-alike (a yen sign must not become a backslash).
TEST(LegacyCodePage, WritesCharactersAsWindowsDoes) {
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3", "\x80\xA0\xFD\xFE\xFF"},
        {u"\u00A5\u203E\u00A2\u00A3\u00AC", "?????"},  // no best fit
        {u"\u2014\u2016\u2212\u301C", "????"},
        {u"\uFF5E\u2015\uFF0D", "\x81\x60\x81\x5C\x81\x7C"},
        {u"\u30FB", "\x81\x45"},
        {u"\u7E8A\u2170", "\xFA\x5C\xFA\x40"},  // never the rows 0xED and 0xEE
        {u"\u2252\u2160\uFFE2", "\x81\xE0\x87\x54\x81\xCA"},
        {u"\uE000\uE757", "\xF0\x40\xF9\xFC"},  // the user's own characters
        {u"a\xD800"
         u"b\xDC00\U0001F600",
         "a?b??"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeLegacy(c.text), c.bytes) << Hex(c.bytes);
}

#ifdef _WIN32

namespace {

std::u16string ByTheTables(std::string_view bytes) {
    std::u16string out;
    AppendCp932Text(bytes, out);
    return out;
}

std::string ByTheTables(std::u16string_view text) {
    std::string out;
    AppendCp932Bytes(text, out);
    return out;
}

}  // namespace

// Wine's converter stands for Windows' here. We know of no case where the two
// differ; the answers that rest on Wine alone, worth a look on Windows
// itself, are that a lead byte takes any byte after it but a NUL, and that
// every two bytes that are no character read as one U+30FB.
TEST(LegacyCodePage, TablesReadEveryByteSequenceAsTheWindowsConverter) {
    ASSERT_EQ(GetACP(), 932u) << "the comparison needs the Japanese ANSI code page";
    // Every byte alone, and every byte with every byte after it: each lead
    // byte at the end, with each trail, valid or not.
    for (unsigned first = 0; first < 0x100; ++first) {
        const std::string one(1, static_cast<char>(first));
        ASSERT_EQ(ByTheTables(one), DecodeLegacy(one)) << Hex(one);
        for (unsigned second = 0; second < 0x100; ++second) {
            // And what follows: a character of two bytes, a lead byte at the
            // end, an ASCII byte.
            for (const std::string_view after : {"", "\x82\xA0", "\x81", "A"}) {
                const std::string bytes = one + static_cast<char>(second) + std::string(after);
                ASSERT_EQ(ByTheTables(bytes), DecodeLegacy(bytes)) << Hex(bytes);
            }
        }
    }
    // Long runs of random bytes, mostly beyond ASCII, so that every way a
    // character can follow another turns up.
    std::mt19937 random(932);
    std::uniform_int_distribution<int> anyByte(0, 0xFF);
    for (int round = 0; round < 64; ++round) {
        std::string bytes(4096, '\0');
        for (char& b : bytes) {
            const int v = anyByte(random);
            b = static_cast<char>(v < 0x20 ? v * 4 : v | 0x80);
        }
        ASSERT_EQ(ByTheTables(bytes), DecodeLegacy(bytes)) << "round " << round;
    }
}

TEST(LegacyCodePage, TablesWriteEveryCharacterAsTheWindowsConverter) {
    ASSERT_EQ(GetACP(), 932u) << "the comparison needs the Japanese ANSI code page";
    std::u16string all;
    for (unsigned c = 0; c < 0x10000; ++c) {
        const std::u16string one(1, static_cast<char16_t>(c));
        ASSERT_EQ(ByTheTables(one), EncodeLegacy(one)) << std::hex << c;
        all += one;
        if (c % 97 == 0) all += u'a';
    }
    EXPECT_EQ(ByTheTables(all), EncodeLegacy(all));
}

#else

// An independent look at the tables: glibc's converter agrees with Windows on
// every character both have, and on what both write, but for the characters
// listed, which glibc writes by a look-alike (a yen sign as a backslash) or
// not at all.
TEST(LegacyCodePage, AgreesWithGlibcWhereGlibcAgreesWithWindows) {
    const auto convert = [](iconv_t cd, std::string_view in, bool& ok) {
        std::string result(16, '\0');
        char* inp = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outp = result.data();
        size_t outLeft = result.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        ok = r == 0 && inLeft == 0;
        result.resize(result.size() - outLeft);
        return result;
    };
    const iconv_t toCp932 = iconv_open("CP932", "UTF-16LE");
    const iconv_t fromCp932 = iconv_open("UTF-16LE", "CP932");
    ASSERT_NE(toCp932, reinterpret_cast<iconv_t>(-1));
    ASSERT_NE(fromCp932, reinterpret_cast<iconv_t>(-1));
    // Written by Windows, refused by glibc; and written by glibc by a
    // look-alike, which Windows refuses.
    const std::u16string windowsOnly = u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3";
    const std::u16string glibcOnly = u"\u00A2\u00A3\u00A5\u00AC\u2014\u2016\u203E\u2212\u301C";
    // Each character alone, and all of them in one text, also between ASCII.
    std::u16string all;
    std::string want;
    for (unsigned c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto unit = static_cast<char16_t>(c);
        bool ok = false;
        const std::string glibc = convert(toCp932, {reinterpret_cast<const char*>(&unit), 2}, ok);
        const std::string ours = EncodeLegacy(std::u16string(1, unit));
        if (windowsOnly.find(unit) != std::u16string::npos) {
            EXPECT_FALSE(ok) << std::hex << c;
            EXPECT_NE(ours, "?") << std::hex << c;
        } else if (glibcOnly.find(unit) != std::u16string::npos) {
            EXPECT_TRUE(ok) << std::hex << c;
            EXPECT_EQ(ours, "?") << std::hex << c;
        } else {
            ASSERT_EQ(ours, ok ? glibc : "?") << std::hex << c;
        }
        all += unit;
        want += ours;
        if (c % 97 == 0) all += u'a', want += 'a';
    }
    EXPECT_EQ(EncodeLegacy(all), want);
    // Every two bytes that glibc reads as one character read as the same.
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        for (unsigned trail = 0x40; trail < 0x100; ++trail) {
            const std::string two{static_cast<char>(lead), static_cast<char>(trail)};
            bool ok = false;
            const std::string glibc = convert(fromCp932, two, ok);
            if (!ok || glibc.size() != 2) continue;
            const auto c = static_cast<char16_t>(static_cast<unsigned char>(glibc[0]) |
                                                 static_cast<unsigned char>(glibc[1]) << 8);
            ASSERT_EQ(DecodeLegacy(two), std::u16string(1, c)) << Hex(two);
        }
    }
    iconv_close(toCp932);
    iconv_close(fromCp932);
}

#endif
