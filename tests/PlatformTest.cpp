#include <gtest/gtest.h>
#ifndef _WIN32
#include <iconv.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

#include "Platform.h"
#include "TestSupport.h"

using namespace std::string_literals;

using namespace tarvik;
using tarvik::test::ReadBytes;
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;

TEST(Files, ExistAndDelete) {
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "x");
    EXPECT_TRUE(FileExistsSafe(dir.File16("a.txt")));
    EXPECT_FALSE(FileExistsSafe(dir.File16("missing.txt")));
    EXPECT_FALSE(FileExistsSafe(dir.path().u16string()));  // a folder is no file
    EXPECT_FALSE(FileExistsSafe(u""));
#ifndef _WIN32
    ASSERT_EQ(symlink(dir.File("a.txt").c_str(), dir.File("link").c_str()), 0);
    EXPECT_TRUE(FileExistsSafe(dir.File16("link")));
    EXPECT_TRUE(DeleteFileSafe(dir.File16("a.txt")));
    EXPECT_FALSE(FileExistsSafe(dir.File16("link")));  // dangling now
#else
    EXPECT_TRUE(DeleteFileSafe(dir.File16("a.txt")));
#endif
    EXPECT_FALSE(DeleteFileSafe(dir.File16("a.txt")));
    EXPECT_FALSE(DeleteFileSafe(u""));
    EXPECT_FALSE(DeleteFileSafe(dir.path().u16string()));
}

TEST(Files, ReadByByteOrderMarkOrLegacyCodePage) {
    TempDir dir;
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::u16string text;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "a\xE5\x9B\xB3"s,
         TextEncoding::Utf8Bom, u"a\u56F3"},
        {"\xFF\xFE"
         "a\0\xF3\x56"s,
         TextEncoding::Utf16LE, u"a\u56F3"},
        {"\xFE\xFF"
         "\0a\x56\xF3"s,
         TextEncoding::Utf16BE, u"a\u56F3"},
        {"a\x90\x7D\x96\xCA\xB1"s, TextEncoding::Legacy, u"a\u56F3\u9762\uFF71"},
        {"\x83\x5C"s, TextEncoding::Legacy, u"\u30BD"},  // trail byte in the ASCII range
        {"\xFF\xFE"
         "a\0b"s,
         TextEncoding::Utf16LE, u"a"},  // odd byte dropped
        {"", TextEncoding::Legacy, u""},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.File("f"), c.bytes);
        const TextFile f = ReadTextFile(dir.File16("f"), 1024);
        EXPECT_TRUE(f.ok);
        EXPECT_EQ(f.encoding, c.encoding);
        EXPECT_EQ(f.text, c.text);
    }
    EXPECT_FALSE(ReadTextFile(dir.File16("missing"), 1024).ok);
}

TEST(Files, LegacyEncodingReplacesWhatItCannotCarry) {
    EXPECT_EQ(EncodeLegacy(u"a\u56F3\u9762"), "a\x90\x7D\x96\xCA");
    EXPECT_EQ(EncodeLegacy(u"\u00E9\U0001F600b"), "??b");
#ifndef _WIN32  // Windows has its own substitute for an undecodable byte
    EXPECT_EQ(DecodeLegacy("\x81"), u"\uFFFD");  // a lead byte without its trail
#endif
}

// Encoding UTF-8 directly must give what decoding it first gives, also for
// broken sequences, characters outside the basic plane and runs longer than
// the encoder's short buffer; the bytes are appended.
TEST(Files, LegacyEncodingOfUtf8AgreesWithDecodingFirst) {
    const std::string longRun = Utf16ToUtf8(std::u16string(300, u'\u56F3'));
    const std::string cases[] = {
        "",
        "plain",
        "a\xE5\x9B\xB3\xE9\x9D\xA2 b",
        "\xF0\x9F\x98\x80x\xC3\xA9",
        "\xE3\x81",  // cut short
        "\xE3\x81"
        "A\x81",         // a lead byte before ASCII, a lone trail byte
        "\xED\xA0\x80",  // an encoded surrogate
        "x" + longRun + "y" + longRun,
    };
    for (const std::string& utf8 : cases) {
        std::string out = "kept";
        EncodeLegacyUtf8(utf8, out);
        EXPECT_EQ(out, "kept" + EncodeLegacy(Utf8ToUtf16(utf8))) << utf8;
    }
}

#ifndef _WIN32
// The encoder keeps tables of the converter's answers: every character must
// come out as the converter gives it alone, also between ASCII and others.
TEST(Files, LegacyEncodingAgreesWithTheConverterForEveryCharacter) {
    const iconv_t cd = iconv_open("CP932", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const auto converted = [cd](char16_t c) {
        char* in = reinterpret_cast<char*>(&c);
        size_t inLeft = 2;
        char buf[8];
        char* out = buf;
        size_t outLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        return r != 0 || inLeft != 0 ? "?"s : std::string(buf, out);
    };
    std::u16string all;
    std::string want;
    for (unsigned c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto unit = static_cast<char16_t>(c);
        ASSERT_EQ(EncodeLegacy(std::u16string(1, unit)), converted(unit)) << std::hex << c;
        all += unit;
        want += converted(unit);
        if (c % 97 == 0) all += u'a', want += 'a';
    }
    iconv_close(cd);
    EXPECT_EQ(EncodeLegacy(all), want);
}
#endif

// A file is written all or nothing, on both platforms: in place of the old
// one when whole, else the old one as it was, with the reason, and nothing
// left beside it.
TEST(Files, WritingIsAllOrNothing) {
    TempDir dir;
    const auto others = [&dir] {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            if (entry.path().filename() != "out" && entry.path().filename() != "folder") ++n;
        }
        return n;
    };
    WriteError why = WriteError::Other;
    EXPECT_TRUE(WriteWholeFile(dir.File16("out"), "abc", &why));
    EXPECT_EQ(why, WriteError::None);
    EXPECT_TRUE(WriteWholeFile(dir.File16("out"), "new", &why));
    EXPECT_EQ(ReadBytes(dir.File("out")), "new");
    EXPECT_FALSE(WriteWholeFile(dir.File16("no/such/folder/out"), "abc", &why));
    EXPECT_EQ(why, WriteError::NoFolder);
    std::filesystem::create_directory(dir.path() / "folder");
    EXPECT_FALSE(WriteWholeFile(dir.File16("folder"), "abc", &why));
    EXPECT_EQ(why, WriteError::Other);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder"));
    {
        FileWriter unfinished(dir.File16("out"));
        unfinished.Write("half");
    }  // destroyed without Close: not the whole file
    EXPECT_EQ(ReadBytes(dir.File("out")), "new");
    EXPECT_EQ(others(), 0u);
}

#ifndef _WIN32
namespace {
// Sets LC_ALL for the scope; the separators are looked up from it each time.
class ScopedLocaleEnv {
public:
    explicit ScopedLocaleEnv(const char* value) {
        if (const char* old = getenv("LC_ALL")) old_ = old, had_ = true;
        setenv("LC_ALL", value, 1);
    }
    ~ScopedLocaleEnv() { had_ ? setenv("LC_ALL", old_.c_str(), 1) : unsetenv("LC_ALL"); }

private:
    std::string old_;
    bool had_ = false;
};
}  // namespace

TEST(Locale, SeparatorsOfTheUserLocaleWithFallbacks) {
    {
        const ScopedLocaleEnv c("C");  // no thousands separator at all
        EXPECT_EQ(LocaleDecimalSeparator(), u".");
        EXPECT_EQ(LocaleThousandsSeparator(), u",");
    }
    locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (de == static_cast<locale_t>(0)) GTEST_SKIP() << "de_DE.UTF-8 is not generated here";
    freelocale(de);
    const ScopedLocaleEnv german("de_DE.UTF-8");
    EXPECT_EQ(LocaleDecimalSeparator(), u",");
    EXPECT_EQ(LocaleThousandsSeparator(), u".");
}

TEST(Files, PipesDevicesAndHugeFilesAreNotRead) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    WriteBytes(dir.File("big"), "");
    std::filesystem::resize_file(dir.File("big"), std::uintmax_t{1} << 40);  // sparse
    WriteBytes(dir.File("ten"), "0123456789");
    struct Case {
        std::string path;
        size_t limit;
        bool ok;
    };
    const Case cases[] = {
        {dir.File("ten"), 10, true},
        {dir.File("ten"), 9, false},
        {dir.File("fifo"), 1024, false},  // would wait for a writer for ever
        {"/dev/zero", 1024, false},       // would never end
        {dir.File("big"), kMaxExchangeFileBytes, false},
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(Utf8ToUtf16(c.path), bytes, c.limit), c.ok) << c.path;
        EXPECT_EQ(bytes.empty(), !c.ok) << c.path;
        EXPECT_EQ(ReadTextFile(Utf8ToUtf16(c.path), c.limit).ok, c.ok) << c.path;
    }
    EXPECT_FALSE(FileExistsSafe(dir.File16("fifo")));
}

TEST(Files, WritingLeavesPipesAndDevicesAlone) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/full", dir.File("full").c_str()), 0);
    for (const char* name : {"fifo", "full"}) {
        EXPECT_FALSE(WriteWholeFile(dir.File16(name), "abc")) << name;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.File(name))))
            << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo")));
}
#endif

TEST(Unicode, Utf8RoundTripAndInvalidBytes) {
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
    EXPECT_EQ(Utf16ToUtf8(u"\xD800"), "\xEF\xBF\xBD");
}
