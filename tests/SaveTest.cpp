// What a save may and may not do to the file it replaces, and to what lies
// beside it: it removes only what it made, leaves a read-only file alone for
// every user, never sweeps a live writer's new file, writes in place whole
// and one writer at a time, keeps the file's access rules and follows links.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "JwwGaibu.h"
#include "Platform.h"
#include "PlatformFiles.h"
#include "TestSupport.h"

#ifndef _WIN32
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#endif

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types they use.
#include <aclapi.h>
#include <sddl.h>
#endif

using namespace tarvik;
using tarvik::test::ReadBytes;
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;

namespace {

// Saves `answer` through the exchange object, as the command saves.
bool SaveAnswer(const std::string& file, const std::u16string& answer, WriteError* why) {
    TJGdata jg;
    jg.SendMem(answer);
    return jg.SaveTempFile(Utf8ToUtf16(file), why);
}

}  // namespace

#ifndef _WIN32
namespace {

// Runs `work` in a child process, as nobody where the tests run as the
// superuser, with at most `limit` bytes to a file; its exit status.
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

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_ino;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[1024];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

size_t EntriesIn(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

// Whether the child `pid` has ended, without waiting for it.
bool Ended(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

// A save that fails leaves the file, and a link to it, as they were; a
// read-only file is refused for the superuser as for a user.
TEST(Saving, AFailureRemovesOnlyWhatTheSaveMade) {
    struct Case {
        const char* name;
        mode_t mode;       // of the old file
        bool throughLink;  // saved through a symbolic link to it
        rlim_t limit;      // bytes the saver may write to a file
        bool asUser;       // saved as nobody, else as whoever runs the tests
        WriteError why;
    };
    const Case cases[] = {
        {"read-only, a user", 0444, false, RLIM_INFINITY, true, WriteError::NoPermission},
        {"read-only through a link, a user", 0444, true, RLIM_INFINITY, true,
         WriteError::NoPermission},
        {"read-only, whoever runs", 0444, false, RLIM_INFINITY, false, WriteError::NoPermission},
        {"no write bit at all, whoever runs", 0555, true, RLIM_INFINITY, false,
         WriteError::NoPermission},
        {"a full disk", 0666, false, 8, true, WriteError::DiskFull},
        {"a full disk through a link", 0666, true, 8, true, WriteError::DiskFull},
    };
    const std::string old = "the host's request\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        chmod(dir.path().c_str(), 0777);
        const std::string file = dir.File("JWC_TEMP.TXT"), link = dir.File("link");
        WriteBytes(file, old);
        chmod(file.c_str(), c.mode);
        ASSERT_EQ(symlink("JWC_TEMP.TXT", link.c_str()), 0);
        const std::string saved = c.throughLink ? link : file;
        const auto save = [&] {
            WriteError why = WriteError::None;
            return !SaveAnswer(saved, u"a longer answer than the limit", &why) && why == c.why ? 0
                                                                                               : 1;
        };
        EXPECT_EQ(c.asUser ? AsAUser(save, c.limit) : save(), 0);
        EXPECT_EQ(ReadBytes(file), old);
        EXPECT_EQ(ModeOf(file), c.mode);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(EntriesIn(dir.path()), 2u);  // nothing left beside them
    }
}

// A new file left beside the file is removed only when no writer holds it:
// not while a writer in another process, or another PID namespace where its
// number means nothing here, is at work on it.
TEST(Saving, ALiveWritersNewFileIsNeverSwept) {
    TempDir dir;
    const std::string out = dir.File("out");
    const std::u16string out16 = dir.File16("out");
    // Left by a writer that died (no lock on it), whatever its number says.
    const std::string dead = Utf16ToUtf8(NewFileName(out16, static_cast<uint64_t>(getpid()), 5));
    const std::string deadParent = Utf16ToUtf8(NewFileName(out16, getppid(), 3));
    WriteBytes(dead, "left");
    WriteBytes(deadParent, "left");

    // A writer in this process, at work while another save runs.
    {
        FileWriter first(out16);
        first.Write("first");
        EXPECT_TRUE(WriteWholeFile(out16, "second"));
        EXPECT_TRUE(first.Close());
        EXPECT_EQ(ReadBytes(out), "first");
    }
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(deadParent));

    // A writer in another process, and one in a PID namespace of its own
    // (where it is process 1, or whichever number a process here has not).
    for (const bool ownNamespace : {false, true}) {
        SCOPED_TRACE(ownNamespace ? "own PID namespace" : "another process");
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            if (ownNamespace && unshare(CLONE_NEWPID) != 0) _exit(77);
            // In its own namespace the writer takes a number no process here
            // has, so that it cannot pass for a live process of this one.
            bool first = ownNamespace;
            while (first || (ownNamespace &&
                             access(("/proc/" + std::to_string(getpid())).c_str(), F_OK) == 0)) {
                first = false;
                const pid_t next = fork();
                if (next > 0) {
                    int status = 0;
                    waitpid(next, &status, 0);
                    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100);
                }
            }
            FileWriter file(out16);
            file.Write("from the writer at work");
            char c = 'r';
            if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
            _exit(file.Close() ? 0 : 1);
        }
        // Only the child's ends stay open: a child that ends unready ends the read.
        close(ready[1]);
        close(go[0]);
        char c = 0;
        if (read(ready[0], &c, 1) != 1) {
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(ownNamespace && WIFEXITED(status) && WEXITSTATUS(status) == 77);
            std::cout << "[ SKIPPED  ] no PID namespace of its own here (unshare refused)\n";
            close(ready[0]);
            close(go[1]);
            continue;
        }
        EXPECT_TRUE(WriteWholeFile(out16, "saved meanwhile"));
        EXPECT_EQ(write(go[1], &c, 1), 1);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(ReadBytes(out), "from the writer at work");
        EXPECT_EQ(EntriesIn(dir.path()), 1u);
        close(ready[0]);
        close(go[1]);
    }
}

// Written in place (a file with two names): nothing reaches the file before
// the whole answer is known, and a second writer waits for the first.
TEST(Saving, InPlaceTheAnswerIsWrittenWholeAndOneWriterAtATime) {
    TempDir dir;
    const std::string one = dir.File("one"), two = dir.File("two");
    WriteBytes(one, "old");
    ASSERT_EQ(link(one.c_str(), two.c_str()), 0);
    {
        FileWriter file(Utf8ToUtf16(one));
        file.Write(std::string(size_t{2} << 20, 'a'));
        EXPECT_EQ(ReadBytes(two), "old");  // not yet begun, not emptied
    }                                      // destroyed without Close
    EXPECT_EQ(ReadBytes(two), "old");

    // Another writer holds the file's lock: this one waits, then writes.
    const int held = open(one.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const pid_t pid = fork();
    if (pid == 0) _exit(WriteWholeFile(Utf8ToUtf16(two), "the answer") ? 0 : 1);
    for (int i = 0; i < 20 && !Ended(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadBytes(one), "old");
    flock(held, LOCK_UN);
    close(held);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadBytes(one), "the answer");
    EXPECT_EQ(InodeOf(one), InodeOf(two));
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

// The access list and the extended attributes come along, and the group's
// permission does not grow to the list's mask.
TEST(Saving, TheFilesAccessListAndAttributesSurvive) {
    TempDir dir;
    const std::string file = dir.File("out");
    WriteBytes(file, "old");
    chmod(file.c_str(), 0640);
    const std::string setUp = "setfacl -m u:65534:rw-,g::r--,m::rw- '" + file +
                              "' 2>/dev/null && setfattr -n user.tag -v kept '" + file +
                              "' 2>/dev/null";
    if (std::system(setUp.c_str()) != 0) {
        GTEST_SKIP() << "no access lists or user attributes here (setfacl, setfattr)";
    }
    const std::string list = Attribute(file, "system.posix_acl_access");
    const mode_t mode = ModeOf(file);
    ASSERT_EQ(mode, 0660u);  // the mask shows as the group's bits
    for (const bool asUser : {false, true}) {
        SCOPED_TRACE(asUser ? "a user named in the list" : "the owner");
        const auto save = [&] { return WriteWholeFile(Utf8ToUtf16(file), "new") ? 0 : 1; };
        if (asUser) chmod(dir.path().c_str(), 0777);
        EXPECT_EQ(asUser ? AsAUser(save) : save(), 0);
        EXPECT_EQ(ReadBytes(file), "new");
        EXPECT_EQ(Attribute(file, "system.posix_acl_access"), list);
        EXPECT_EQ(Attribute(file, "user.tag"), "kept");
        EXPECT_EQ(ModeOf(file), mode);
    }
    // A new file the folder's default list would give more is given the old
    // one's rules only.
    WriteBytes(dir.File("plain"), "old");
    chmod(dir.File("plain").c_str(), 0640);
    ASSERT_EQ(std::system(("setfacl -d -m u:65534:rwx '" + dir.path().string() + "'").c_str()), 0);
    EXPECT_TRUE(WriteWholeFile(dir.File16("plain"), "new"));
    EXPECT_EQ(Attribute(dir.File("plain"), "system.posix_acl_access"), "(none)");
    EXPECT_EQ(ModeOf(dir.File("plain")), 0640u);
}

// An attribute the saver may read but not set: the file is written in place,
// so that it keeps it.
TEST(Saving, AnAttributeTheNewFileCannotTakeKeepsTheFileInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "setting a security attribute needs the superuser";
    TempDir dir;
    chmod(dir.path().c_str(), 0777);
    const std::string file = dir.File("out");
    WriteBytes(file, "old");
    chmod(file.c_str(), 0666);
    if (setxattr(file.c_str(), "security.tarvik", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "no security attributes on this file system";
    }
    const ino_t inode = InodeOf(file);
    EXPECT_EQ(AsAUser([&] { return WriteWholeFile(Utf8ToUtf16(file), "new") ? 0 : 1; }), 0);
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(Attribute(file, "security.tarvik"), "kept");
    EXPECT_EQ(InodeOf(file), inode);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

// A link to nothing names the file to make; links in a loop are refused.
TEST(Saving, ADanglingLinkIsFollowedAndALoopRefused) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    ASSERT_EQ(symlink("sub/made", dir.File("dangling").c_str()), 0);
    ASSERT_EQ(symlink("dangling", dir.File("chain").c_str()), 0);
    EXPECT_TRUE(WriteWholeFile(dir.File16("chain"), "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "dangling"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "chain"));
    EXPECT_EQ(ReadBytes(dir.File("sub/made")), "made");
    EXPECT_EQ(EntriesIn(dir.path() / "sub"), 1u);

    ASSERT_EQ(symlink("loop-b", dir.File("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", dir.File("loop-b").c_str()), 0);
    WriteError why = WriteError::None;
    EXPECT_FALSE(SaveAnswer(dir.File("loop-a"), u"hq", &why));
    EXPECT_EQ(why, WriteError::LinkLoop);
    EXPECT_EQ(WriteErrorText(why), "symbolic links in a loop");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "loop-a"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "loop-b"));
    EXPECT_EQ(EntriesIn(dir.path()), 5u);
}
#endif

#ifdef _WIN32
// A failed save leaves the read-only file as it was, and does not remove it.
TEST(Saving, AFailureRemovesOnlyWhatTheSaveMadeOnWindows) {
    TempDir dir;
    const std::string file = dir.File("JWC_TEMP.TXT");
    WriteBytes(file, "old");
    const std::u16string file16 = Utf8ToUtf16(file);
    const std::wstring wide(file16.begin(), file16.end());
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY);
    WriteError why = WriteError::None;
    EXPECT_FALSE(SaveAnswer(file, u"hq", &why));
    EXPECT_EQ(why, WriteError::NoPermission);
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(file), "old");
}

// A writer's new file is open, and so never swept, until it has taken the
// old one's place; written in place, nothing reaches the file before the
// whole answer is known.
TEST(Saving, ALiveWriterIsNeverSweptAndInPlaceWaitsForTheWholeOnWindows) {
    TempDir dir;
    const std::u16string out = dir.File16("out");
    {
        FileWriter first(out);
        first.Write("first");
        EXPECT_TRUE(WriteWholeFile(out, "second"));
        EXPECT_TRUE(first.Close());
    }
    EXPECT_EQ(ReadBytes(dir.File("out")), "first");
    // Held by a writer whose number means nothing here (another machine's),
    // which lets its own move through.
    const std::u16string held16 = NewFileName(out, 0xFFFFFFF0u, 0);
    const std::wstring held(held16.begin(), held16.end());
    const HANDLE writer = CreateFileW(held.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteWholeFile(out, "third"));
    EXPECT_NE(GetFileAttributesW(held.c_str()), INVALID_FILE_ATTRIBUTES);
    CloseHandle(writer);
    EXPECT_TRUE(WriteWholeFile(out, "first"));
    EXPECT_EQ(GetFileAttributesW(held.c_str()), INVALID_FILE_ATTRIBUTES);

    const std::u16string two = dir.File16("two");
    if (CreateHardLinkW(reinterpret_cast<const wchar_t*>(two.c_str()),
                        reinterpret_cast<const wchar_t*>(out.c_str()), nullptr)) {
        FileWriter file(out);
        file.Write("both");
        EXPECT_EQ(ReadBytes(dir.File("two")), "first");
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadBytes(dir.File("two")), "both");
    }
}

// The replaced file keeps its access rules: a list of its own stays.
TEST(Saving, TheFilesAccessRulesSurviveOnWindows) {
    TempDir dir;
    const std::u16string out16 = dir.File16("out");
    const std::wstring out(out16.begin(), out16.end());
    WriteBytes(dir.File("out"), "old");
    const auto rules = [&] {
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (GetNamedSecurityInfoW(out.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS) {
            return std::wstring(L"(none)");
        }
        LPWSTR text = nullptr;
        ConvertSecurityDescriptorToStringSecurityDescriptorW(
            sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
        std::wstring s = text ? text : L"(none)";
        LocalFree(text);
        LocalFree(sd);
        return s;
    };
    // Its own list, inheriting nothing: the system may do all, guests read.
    PSECURITY_DESCRIPTOR own = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;FA;;;SY)(A;;FR;;;BG)", SDDL_REVISION_1, &own, nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    GetSecurityDescriptorDacl(own, &present, &list, &defaulted);
    if (SetNamedSecurityInfoW(const_cast<LPWSTR>(out.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, list, nullptr) != ERROR_SUCCESS) {
        LocalFree(own);
        GTEST_SKIP() << "no access lists on files here";
    }
    LocalFree(own);
    const std::wstring before = rules();
    if (before.find(L";;;BG)") == std::wstring::npos) {
        GTEST_SKIP() << "the system does not keep the list set on a file (as under Wine)";
    }
    EXPECT_TRUE(WriteWholeFile(out16, "new"));
    EXPECT_EQ(ReadBytes(dir.File("out")), "new");
    EXPECT_EQ(rules(), before);
}
#endif
