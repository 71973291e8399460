#include <gtest/gtest.h>
#ifndef _WIN32
#include <locale.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <vector>
#endif

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>

#include "Platform.h"
#include "PlatformFiles.h"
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
    WriteBytes(dir.File("closed"), "0123456789");
    chmod(dir.File("closed").c_str(), 0);
    std::filesystem::create_directory(dir.path() / "folder");
    struct Case {
        std::string path;
        size_t limit;
        ReadError why;  // None: read
    };
    std::vector<Case> cases = {
        {dir.File("ten"), 10, ReadError::None},
        {dir.File("ten"), 9, ReadError::TooLarge},
        {dir.File("fifo"), 1024, ReadError::Fifo},  // would wait for a writer for ever
        {"/dev/zero", 1024, ReadError::Device},     // would never end
        {dir.File("big"), kMaxExchangeFileBytes, ReadError::TooLarge},
        {dir.File("folder"), 1024, ReadError::Folder},
        {dir.File("none"), 1024, ReadError::NoFile},
        {dir.File("ten/below"), 1024, ReadError::NoFile},
    };
    if (geteuid() != 0) cases.push_back({dir.File("closed"), 1024, ReadError::NoPermission});
    for (const Case& c : cases) {
        const bool ok = c.why == ReadError::None;
        std::string bytes;
        ReadError why = ReadError::Other;
        EXPECT_EQ(ReadFileBytes(Utf8ToUtf16(c.path), bytes, c.limit, &why), ok) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_EQ(bytes.empty(), !ok) << c.path;
        const TextFile text = ReadTextFile(Utf8ToUtf16(c.path), c.limit);
        EXPECT_EQ(text.ok, ok) << c.path;
        EXPECT_EQ(text.why, c.why) << c.path;
    }
    EXPECT_FALSE(FileExistsSafe(dir.File16("fifo")));
}

namespace {

// Runs `work` in a child process, as nobody where the tests run as the
// superuser (who may write anywhere), with at most `limit` bytes to a file;
// its exit status.
int AsAUser(const std::function<int()>& work, rlim_t limit = RLIM_INFINITY) {
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        _exit(work());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

size_t EntriesIn(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(Files, ASaveKeepsWhatTheFileWas) {
    TempDir dir;
    const std::string file = dir.File("out");
    // Its permissions.
    for (const mode_t mode : {0600, 0640, 0664, 0751}) {
        WriteBytes(file, "old");
        chmod(file.c_str(), mode);
        EXPECT_TRUE(WriteWholeFile(dir.File16("out"), "new"));
        EXPECT_EQ(StatOf(file).st_mode & 07777, mode);
        EXPECT_EQ(ReadBytes(file), "new");
    }
    // Its owner and group, where the writer may set them.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        EXPECT_TRUE(WriteWholeFile(dir.File16("out"), "newer"));
        EXPECT_EQ(StatOf(file).st_uid, 65534u);
        EXPECT_EQ(StatOf(file).st_gid, 65534u);
    }
    // A symbolic link stays a link; the file it leads to is replaced.
    std::filesystem::create_directory(dir.path() / "sub");
    WriteBytes(dir.File("sub/target"), "old");
    ASSERT_EQ(symlink("sub/target", dir.File("link").c_str()), 0);
    EXPECT_TRUE(WriteWholeFile(dir.File16("link"), "through the link"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link"));
    EXPECT_EQ(ReadBytes(dir.File("sub/target")), "through the link");
    EXPECT_EQ(EntriesIn(dir.path() / "sub"), 1u);
    // A file with two names is written in place: both names keep it.
    WriteBytes(dir.File("one"), "old");
    ASSERT_EQ(link(dir.File("one").c_str(), dir.File("two").c_str()), 0);
    EXPECT_TRUE(WriteWholeFile(dir.File16("one"), "both"));
    EXPECT_EQ(ReadBytes(dir.File("two")), "both");
    EXPECT_EQ(StatOf(dir.File("one")).st_ino, StatOf(dir.File("two")).st_ino);
    EXPECT_EQ(EntriesIn(dir.path()), 5u);  // out, sub, link, one, two: nothing beside them
}

TEST(Files, NewFilesOfDeadWritersAreSweptByTheNextSave) {
    TempDir dir;
    const std::u16string out = dir.File16("out");
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const auto left = [&](const std::u16string& file, uint64_t process, unsigned attempt) {
        const std::string name = Utf16ToUtf8(NewFileName(file, process, attempt));
        WriteBytes(name, "left");
        return name;
    };
    const std::string dead = left(out, static_cast<uint64_t>(gone), 0);
    const std::string deadLater = left(out, static_cast<uint64_t>(gone), 7);
    // Named by a live process, but held by no writer: abandoned all the same.
    const std::string unheld = left(out, static_cast<uint64_t>(getppid()), 3);
    const std::string other = left(dir.File16("other"), static_cast<uint64_t>(gone), 0);
    WriteBytes(dir.File("out.12-x.new"), "not a writer's");
    // A writer killed halfway leaves its new file, as a power cut would.
    const pid_t killed = fork();
    if (killed == 0) {
        FileWriter file(out);
        file.Write(std::string(size_t{3} << 20, 'n'));
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    waitpid(killed, nullptr, 0);
    const std::string halfway = Utf16ToUtf8(NewFileName(out, static_cast<uint64_t>(killed), 0));
    ASSERT_TRUE(std::filesystem::exists(halfway));

    EXPECT_TRUE(WriteWholeFile(out, "new"));
    EXPECT_EQ(ReadBytes(dir.File("out")), "new");
    for (const std::string& name : {dead, deadLater, halfway, unheld}) {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
    // Another file's and what is no writer's stay.
    for (const std::string& name : {other, dir.File("out.12-x.new")}) {
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
    }
}

TEST(Files, WhereNoNewFileCanBeMadeTheFileIsWrittenInPlace) {
    TempDir dir;
    chmod(dir.path().c_str(), 0755);
    const std::filesystem::path closed = dir.path() / "closed";
    std::filesystem::create_directory(closed);
    const std::string file = (closed / "JWC_TEMP.TXT").string();
    const std::string readOnly = (closed / "tarvik.dat").string();
    WriteBytes(file, "the host's request");
    WriteBytes(readOnly, "settings");
    chmod(file.c_str(), 0666);
    chmod(readOnly.c_str(), 0444);
    chmod(closed.c_str(), 0555);
    const auto save = [](const std::string& name, std::string_view bytes, WriteError want) {
        WriteError why = WriteError::Other;
        return WriteWholeFile(Utf8ToUtf16(name), bytes, &why) == (want == WriteError::None) &&
                       why == want
                   ? 0
                   : 1;
    };
    // A folder closed to the writer, a file open to it.
    EXPECT_EQ(AsAUser([&] { return save(file, "the answer", WriteError::None); }), 0);
    EXPECT_EQ(ReadBytes(file), "the answer");
    // In place and failing (a full disk): emptied, never half written.
    EXPECT_EQ(AsAUser([&] { return save(file, "a longer answer", WriteError::DiskFull); }, 4), 0);
    EXPECT_EQ(ReadBytes(file), "");
    // A read-only file is refused, as Windows refuses it.
    EXPECT_EQ(AsAUser([&] { return save(readOnly, "new", WriteError::NoPermission); }), 0);
    EXPECT_EQ(ReadBytes(readOnly), "settings");
    EXPECT_EQ(EntriesIn(closed), 2u);
    chmod(closed.c_str(), 0755);

    // A sticky folder open to all, and another's file open to all: the new
    // file may be made but may not take the old one's place.
    if (geteuid() == 0) {
        const std::filesystem::path sticky = dir.path() / "sticky";
        std::filesystem::create_directory(sticky);
        chmod(sticky.c_str(), 01777);
        const std::string theirs = (sticky / "JWC_TEMP.TXT").string();
        WriteBytes(theirs, "the host's request");
        chmod(theirs.c_str(), 0666);
        EXPECT_EQ(AsAUser([&] { return save(theirs, "the answer", WriteError::None); }), 0);
        EXPECT_EQ(ReadBytes(theirs), "the answer");
        EXPECT_EQ(StatOf(theirs).st_uid, 0u);
        EXPECT_EQ(EntriesIn(sticky), 1u);
    }

    // A name too long for a new file beside it.
    const std::string longName = dir.File(std::string(250, 'n'));
    WriteBytes(longName, "old");
    EXPECT_TRUE(WriteWholeFile(Utf8ToUtf16(longName), "new"));
    EXPECT_EQ(ReadBytes(longName), "new");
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

#ifdef _WIN32
// The same rules on Windows: a read-only file is refused, a file with two
// names written in place, and a dead writer's new file swept.
TEST(Files, ASaveKeepsWhatTheFileWasOnWindows) {
    TempDir dir;
    const std::u16string readOnly = dir.File16("ro"), one = dir.File16("one");
    WriteBytes(dir.File("ro"), "old");
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(readOnly.c_str()), FILE_ATTRIBUTE_READONLY);
    WriteError why = WriteError::None;
    EXPECT_FALSE(WriteWholeFile(readOnly, "new", &why));
    EXPECT_EQ(why, WriteError::NoPermission);
    EXPECT_EQ(ReadBytes(dir.File("ro")), "old");
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(readOnly.c_str()), FILE_ATTRIBUTE_NORMAL);

    WriteBytes(dir.File("one"), "old");
    if (CreateHardLinkW(reinterpret_cast<const wchar_t*>(dir.File16("two").c_str()),
                        reinterpret_cast<const wchar_t*>(one.c_str()), nullptr)) {
        EXPECT_TRUE(WriteWholeFile(one, "both"));
        EXPECT_EQ(ReadBytes(dir.File("two")), "both");
    }

    const std::u16string left = NewFileName(one, 0xFFFFFFF0u, 0);
    WriteBytes(Utf16ToUtf8(left), "left");
    EXPECT_TRUE(WriteWholeFile(one, "swept"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(left)));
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

// Bytes that are no UTF-8, as a POSIX name may hold, come back as they were
// and never meet another name's bytes; UTF-8 reads as UTF-8.
TEST(Unicode, BytesKeptWholeAsAPathHoldsThem) {
    const std::string cases[] = {
        "plain",
        "lat\xE9.txt",
        "\x83\x65\x83\x58\x83\x67",  // CP932
        "a\xC3",
        "\xC0\xAF",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xFF\xFE",
        "\xE5\x9B\xB3\xF0\x9F\x98\x80",  // UTF-8 itself
        "\xEF\xBF\xBD",                  // U+FFFD written out
        "\xED\xB2\x80",                  // a kept byte's unit encoded: no UTF-8 either
    };
    for (const std::string& bytes : cases) {
        const std::u16string kept = Utf8ToUtf16KeepingBytes(bytes);
        EXPECT_EQ(Utf16ToUtf8KeepingBytes(kept), bytes) << bytes;
        EXPECT_EQ(IsUtf8(bytes), kept == Utf8ToUtf16(bytes)) << bytes;
        if (IsUtf8(bytes)) {
            EXPECT_EQ(Utf16ToUtf8(kept), bytes) << bytes;
        }
    }
    EXPECT_EQ(Utf8ToUtf16KeepingBytes("lat\xE9"), u"lat\xDCE9");
    EXPECT_NE(Utf8ToUtf16KeepingBytes("lat\xE9"), Utf8ToUtf16KeepingBytes("lat\xEF\xBF\xBD"));
    EXPECT_FALSE(IsUtf8("lat\xE9"));
    EXPECT_TRUE(IsUtf8("\xE5\x9B\xB3"));
    // A lone surrogate of another range is no byte: as Utf16ToUtf8 gives it.
    EXPECT_EQ(Utf16ToUtf8KeepingBytes(u"\xD800x\xDC41"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
    // Paths from bytes: every name reachable on POSIX, what is no UTF-8
    // refused on Windows.
    std::u16string path;
#ifdef _WIN32
    EXPECT_FALSE(PathFromBytes("lat\xE9", path));
    ASSERT_TRUE(PathFromBytes("\xE5\x9B\xB3", path));
    EXPECT_EQ(path, u"\u56F3");
#else
    ASSERT_TRUE(PathFromBytes("lat\xE9", path));
    EXPECT_EQ(PathBytes(path), "lat\xE9");
#endif
}
