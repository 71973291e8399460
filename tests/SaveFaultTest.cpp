// Saves whose last steps fail as a disk can make them fail: the folder's
// sync (a full disk), closing the new file (an input/output error). This
// program stands between the library and the system's fsync and close, and
// makes them fail when a test asks; otherwise they are the system's.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "JwwGaibu.h"
#include "Platform.h"
#include "TestSupport.h"

namespace {

// The error a folder's sync gives, and a new file's close; 0 for none.
int failFolderSync = 0;
int failNewFileClose = 0;

template <typename Call>
Call Next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

bool IsFolder(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether `fd` is open on a writer's new file.
bool IsNewFile(int fd) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), path, sizeof path);
    const std::string_view name(path, n > 0 ? static_cast<size_t>(n) : 0);
    return name.ends_with(".new");
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    if (failFolderSync != 0 && IsFolder(fd)) {
        errno = failFolderSync;
        return -1;
    }
    return real(fd);
}

extern "C" int close(int fd) {
    static const auto real = Next<int (*)(int)>("close");
    const bool fail = failNewFileClose != 0 && IsNewFile(fd);
    const int result = real(fd);
    if (!fail) return result;
    errno = failNewFileClose;  // closed all the same, as a failing close is
    return -1;
}

using namespace tarvik;
using tarvik::test::ReadBytes;
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;

TEST(SavingFaults, AFailedFolderSyncOrCloseFailsTheSaveWithItsReason) {
    struct Case {
        const char* name;
        int* fault;
        int error;
        WriteError why;
        const char* text;
        const char* left;  // what the file holds after
    };
    const Case cases[] = {
        {"folder sync, full disk", &failFolderSync, ENOSPC, WriteError::DiskFull,
         "the disk is full", "hq\r\n"},
        {"folder sync, input/output", &failFolderSync, EIO, WriteError::InputOutput,
         "an input/output error", "hq\r\n"},
        {"close, input/output", &failNewFileClose, EIO, WriteError::InputOutput,
         "an input/output error", "old"},
        {"close, full disk", &failNewFileClose, ENOSPC, WriteError::DiskFull, "the disk is full",
         "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File("JWC_TEMP.TXT");
        WriteBytes(file, "old");
        TJGdata jg;
        WriteError why = WriteError::None;
        *c.fault = c.error;
        const bool saved = jg.SaveTempFile(Utf8ToUtf16(file), &why);
        *c.fault = 0;
        EXPECT_FALSE(saved);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(WriteErrorText(why), c.text);
        // Closing failed: the old file stays. The folder's sync failed: the
        // new file had taken its place, and may not stay there at a power cut.
        EXPECT_EQ(ReadBytes(file), c.left);
        size_t entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
            ++entries;
        }
        EXPECT_EQ(entries, 1u);
    }
}
