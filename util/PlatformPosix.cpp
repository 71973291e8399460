// POSIX side of the platform seam. The legacy code page is CP932 (Shift_JIS
// as the host's systems write it), read and written as Windows does
// (Cp932.h); the common ASCII runs bypass the tables.
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "Cp932.h"
#include "Platform.h"
#include "PlatformFiles.h"
#include "PlatformKeyboard.h"
#include "PlatformMemory.h"
#include "Unicode.h"

namespace tarvik {

namespace {

// A name's bytes, and a name from its bytes: kept byte for byte.
std::string NativePath(std::u16string_view name) { return Utf16ToUtf8KeepingBytes(name); }
std::u16string PathOfNative(std::string_view bytes) { return Utf8ToUtf16KeepingBytes(bytes); }

std::u16string LocaleSeparator(nl_item item, const char16_t* fallback) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return fallback;
    const char* s = nl_langinfo_l(item, loc);
    std::u16string result = (s && *s) ? Utf8ToUtf16(s) : std::u16string(fallback);
    freelocale(loc);
    return result;
}

}  // namespace

bool PathFromBytes(std::string_view bytes, std::u16string& path) {
    path = PathOfNative(bytes);
    return true;
}

std::string PathBytes(std::u16string_view path) { return NativePath(path); }

bool FileExistsSafe(std::u16string_view name) {
    if (name.empty()) return false;
    struct stat st {};
    return stat(NativePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFileSafe(std::u16string_view name) {
    if (name.empty()) return false;
    const std::string path = NativePath(name);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(path.c_str()) == 0;
}

std::u16string DecodeLegacy(std::string_view bytes) {
    std::u16string out;
    AppendCp932Text(bytes, out);
    return out;
}

void DecodeLegacy(std::string_view bytes, std::u16string& out) {
    out.clear();
    AppendCp932Text(bytes, out);
}

std::string EncodeLegacy(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    size_t i = 0;
    while (i < text.size()) {
        // A run of ASCII, narrowed in one go, then a run of the rest.
        const size_t ascii = i;
        while (i < text.size() && text[i] < 0x80) ++i;
        if (i > ascii) {
            const size_t at = out.size();
            out.resize(at + (i - ascii));
            std::copy(text.begin() + ascii, text.begin() + i, out.begin() + at);
        }
        const size_t start = i;
        while (i < text.size() && text[i] >= 0x80) ++i;
        if (i > start) AppendCp932Bytes(text.substr(start, i - start), out);
    }
    return out;
}

void EncodeLegacyUtf8(std::string_view utf8, std::string& out) {
    // Runs of ASCII are copied; each run of the rest is decoded (a UTF-8
    // sequence never holds an ASCII byte) and encoded.
    constexpr size_t kShortRun = 128;
    char16_t shortRun[kShortRun];
    std::u16string longRun;
    const auto highBit = [](char c) { return (c & 0x80) != 0; };
    const char* const end = utf8.data() + utf8.size();
    for (const char* p = utf8.data(); p != end;) {
        const char* const run = std::find_if(p, end, highBit);
        out.append(p, run);
        p = std::find_if_not(run, end, highBit);
        if (p == run) continue;
        const std::string_view bytes(run, static_cast<size_t>(p - run));
        char16_t* units = shortRun;
        if (bytes.size() > kShortRun) {
            longRun.resize(bytes.size());
            units = longRun.data();
        }
        AppendCp932Bytes(std::u16string_view(units, Utf8ToUtf16(bytes, units)), out);
    }
}

namespace {

ReadError ReadErrorOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ReadError::NoFile;
        case EACCES:
        case EPERM:
            return ReadError::NoPermission;
        case EIO:
            return ReadError::InputOutput;
        case EISDIR:
            return ReadError::Folder;
        default:
            return ReadError::Other;
    }
}

// What stands there instead of a plain file.
ReadError NotPlain(mode_t mode) {
    return S_ISDIR(mode)                    ? ReadError::Folder
           : S_ISFIFO(mode)                 ? ReadError::Fifo
           : S_ISCHR(mode) || S_ISBLK(mode) ? ReadError::Device
                                            : ReadError::NotPlainFile;
}

}  // namespace

bool FileReader::OpenHandle(std::u16string_view name) {
    const std::string path = NativePath(name);
    // Looked at before it is opened: a device is never opened (which may
    // act on it), a FIFO never waited on.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        error_ = ReadErrorOf(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = NotPlain(st.st_mode);
        return false;
    }
    // Non-blocking all the same: what the name stands for may have changed.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = ReadErrorOf(errno);
        return false;
    }
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        error_ = known ? NotPlain(st.st_mode) : ReadErrorOf(errno);
        close(fd);
        return false;
    }
    handle_ = fd;
    size_ =
        static_cast<uintmax_t>(st.st_size) > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(st.st_size);
    return true;
}

long long FileReader::ReadSome(char* buffer, size_t capacity) {
    for (;;) {
        const ssize_t n = read(static_cast<int>(handle_), buffer, capacity);
        if (n >= 0) return n;
        if (errno != EINTR) {
            error_ = ReadErrorOf(errno);
            return -1;
        }
    }
}

void FileReader::CloseReader() { close(static_cast<int>(handle_)); }

namespace {

WriteError WriteErrorOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // beyond the size this process may write: full, for it
            return WriteError::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return WriteError::NoPermission;
        case ENOENT:
        case ENOTDIR:
            return WriteError::NoFolder;
        case EIO:
            return WriteError::InputOutput;
        case ELOOP:
            return WriteError::LinkLoop;
        default:
            return WriteError::Other;
    }
}

// Links followed one after another before a chain counts as a loop, as the
// system counts them.
constexpr int kMaxLinkHops = 40;

// The folder of a path and the name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Follows `path` through symbolic links to what is no link, or to the name a
// dangling link gives (the file to make); 0, or why it cannot (ELOOP for
// links that go round).
int FollowLinks(std::string& path) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<size_t>(n) >= to.size()) return n < 0 ? errno : ENAMETOOLONG;
        to.resize(static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    return ELOOP;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open file `fd` is still what `path` names.
bool StillNamed(int fd, const char* path) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 && lstat(path, &named) == 0 && SameFile(held, named);
}

// Takes the lock a writer holds on its new file; true when it is taken, or
// when the file system has no locks (and so no sweep can take it either).
bool LockNewFile(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK && errno != EINTR;
}

// Removes the new file `name` in `folder` when it is abandoned: its lock can
// be taken, which no live writer allows, wherever it runs.
void RemoveIfAbandoned(int folder, const char* name) {
    int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = openat(folder, name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {
    }, named{};
    // Locked, and then still the file of that name: its writer, after making
    // it, may have lost it to another sweep and made another of the name.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named)) {
        unlinkat(folder, name, 0);
    }
    close(fd);
}

// Removes the new files that writers of `target` left when they died.
void SweepLeftovers(const std::string& target) {
    const auto [folder, name] = SplitPath(target);
    const std::u16string stem = PathOfNative(name);
    // Closed however the sweep ends, short of memory on the way too.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return;
    while (const dirent* entry = readdir(dir.get())) {
        // Most of a folder's names are looked at no further than their start.
        if (std::strncmp(entry->d_name, name.c_str(), name.size()) != 0) continue;
        if (IsNewFileOf(PathOfNative(entry->d_name), stem)) {
            RemoveIfAbandoned(dirfd(dir.get()), entry->d_name);
        }
    }
}

// A new file in the folder's records is lost at a power cut until the folder
// itself is on the disk; 0, or why it is not.
int SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;  // a folder this process may not open: its records are the system's
    int error = fsync(fd) == 0 ? 0 : errno;
    // Folders that take no sync keep their records by other means.
    if (error == EINVAL || error == EROFS) error = 0;
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Failures to make a new file beside the old that writing the old one in
// place may get round.
bool InPlaceMayDo(int error) { return error == EACCES || error == EPERM || error == ENAMETOOLONG; }

// The extended attributes of a file (the access list among them), by name.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Reads the list of names or a value through `get`, which gives the size
// with no room and -1 when it fails; false, with errno, when that fails.
template <typename Get>
bool ReadGrowing(std::string& out, Get&& get) {
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<size_t>(size));
        const ssize_t n = size == 0 ? 0 : get(out.data(), out.size());
        if (n >= 0) {
            out.resize(static_cast<size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;  // grown since: once more
    }
}

// The extended attributes of `path` that this process may read; false when
// they cannot be listed on a file system that has them.
bool ReadAttributes(const std::string& path, Attributes& out) {
    std::string names;
    if (!ReadGrowing(names, [&](char* b, size_t n) { return listxattr(path.c_str(), b, n); })) {
        return errno == ENOTSUP;
    }
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        std::string value;
        if (ReadGrowing(value,
                        [&](char* b, size_t n) { return getxattr(path.c_str(), name, b, n); })) {
            out.emplace_back(name, std::move(value));
        } else if (errno != ENODATA) {
            return false;
        }
    }
    return true;
}

// The access list that gives a file more than its permission bits.
constexpr const char* kAccessList = "system.posix_acl_access";

// Gives the open new file `fd` the attributes `wanted`; those it has
// already (made by the system as the file was created) are left. False when
// one cannot be set.
bool TakeAttributes(int fd, const Attributes& wanted) {
    for (const auto& entry : wanted) {
        const std::string& name = entry.first;
        const std::string& value = entry.second;
        std::string has;
        if (ReadGrowing(has,
                        [&](char* b, size_t n) { return fgetxattr(fd, name.c_str(), b, n); }) &&
            has == value) {
            continue;
        }
        if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

// Makes the new file what the old one (`st`, with `attributes`) was: owner
// and group where this process may set them (first, as a change of owner
// may clear what comes after), no access list the folder's default gave it
// and the old file had not, the permissions, then the attributes (whose
// access list sets the group's bits as it had them); false when the
// attributes cannot be taken.
bool TakeWhatItWas(int fd, const struct stat& st, const Attributes& attributes) {
    if ((st.st_uid != geteuid() || st.st_gid != getegid()) &&
        fchown(fd, st.st_uid, st.st_gid) != 0) {
        (void)!fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
    const bool listed = std::any_of(attributes.begin(), attributes.end(),
                                    [](const auto& a) { return a.first == kAccessList; });
    if (!listed && fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return false;
    }
    return fchmod(fd, st.st_mode & 07777) == 0 && TakeAttributes(fd, attributes);
}

// Writes `whole` as all of the open file `fd`, under an exclusive lock held
// for the whole write so that two writers never mix: a full disk found
// before the file is touched leaves it as it was; then it is emptied,
// written in one pass and synced, and emptied again when that fails. 0, or
// why it failed.
int WriteWholeInPlace(int fd, std::string_view whole) {
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return errno;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) return errno;
    const auto size = static_cast<off_t>(whole.size());
    if (size > st.st_size &&
        fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, size - st.st_size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        return errno;
    }
    int error = ftruncate(fd, 0) == 0 ? 0 : errno;
    for (size_t done = 0; error == 0 && done < whole.size();) {
        const ssize_t n =
            pwrite(fd, whole.data() + done, whole.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        if (n > 0) done += static_cast<size_t>(n);
    }
    if (error == 0 && fdatasync(fd) != 0) error = errno;
    // Empty rather than half written.
    if (error != 0 && ftruncate(fd, 0) == 0) fdatasync(fd);
    return error;
}

// Opens the file `path` to write it in place, not yet touching it; -1 with
// errno when it may not be written.
int OpenInPlace(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC); }

}  // namespace

bool FileWriter::OpenHandle() {
    std::string target = NativePath(name_);
    // A symbolic link stays a link: the file it leads to is written.
    if (const int error = FollowLinks(target)) {
        Fail(WriteErrorOf(error));
        return false;
    }
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        Fail(WriteError::Other);
        return false;
    }
    // A read-only file is refused, as Windows refuses it, also to the
    // superuser, who could write it.
    const bool readOnly = exists && (st.st_mode & 0222) == 0;
    if (readOnly || (exists && access(target.c_str(), W_OK) != 0)) {
        Fail(readOnly ? WriteError::NoPermission : WriteErrorOf(errno));
        return false;
    }
    // Attributes this process may not read the new file could not take.
    Attributes attributes;
    const bool attributesRead = !exists || ReadAttributes(target, attributes);
    target_ = PathOfNative(target);
    const auto inPlace = [&] {
        const int fd = OpenInPlace(target);
        if (fd < 0) {
            Fail(WriteErrorOf(errno));
            return false;
        }
        handle_ = fd;
        inPlace_ = true;
        return true;
    };
    SweepLeftovers(target);
    // Every name of a file with several keeps it.
    if (exists && (st.st_nlink > 1 || !attributesRead)) return inPlace();

    // A name of its own beside the old file, made anew (never one that is
    // already there, whoever left it).
    int error = 0;
    for (unsigned attempt = 0; attempt < kNewFileAttempts; ++attempt) {
        std::u16string temp16 = NewFileName(target_, static_cast<uint64_t>(getpid()), attempt);
        const std::string temp = NativePath(temp16);
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = errno;
            if (error != EEXIST) break;
            continue;
        }
        // Another save may have swept it in the moment before the lock:
        // then the name is no longer this writer's.
        if (!LockNewFile(fd) || !StillNamed(fd, temp.c_str())) {
            close(fd);
            continue;
        }
        bool taken = false;
        try {
            taken = !exists || TakeWhatItWas(fd, st, attributes);
            tempPath_ = temp;
        } catch (...) {
            // Short of memory: the new file goes with its lock.
            close(fd);
            unlink(temp.c_str());
            throw;
        }
        if (!taken) {
            // What the new file cannot take, the old one keeps where it is.
            close(fd);
            unlink(temp.c_str());
            tempPath_.clear();
            return inPlace();
        }
        handle_ = fd;
        temp_ = std::move(temp16);
        return true;
    }
    if (exists && InPlaceMayDo(error)) return inPlace();
    Fail(WriteErrorOf(error == 0 ? EEXIST : error));
    return false;
}

void FileWriter::Put(std::string_view bytes) {
    size_t done = 0;
    while (ok_ && done < bytes.size()) {
        const ssize_t n =
            write(static_cast<int>(handle_), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(WriteErrorOf(errno));
        if (n == 0) Fail(WriteError::Other);
        if (n > 0) done += static_cast<size_t>(n);
    }
}

void FileWriter::WriteInPlace(std::string_view whole) {
    if (const int error = WriteWholeInPlace(static_cast<int>(handle_), whole)) {
        Fail(WriteErrorOf(error));
    }
}

void FileWriter::SyncAndCloseHandle() {
    const int fd = static_cast<int>(handle_);
    if (!inPlace_) {
        if (ok_ && fdatasync(fd) != 0) Fail(WriteErrorOf(errno));
        // The lock stays with the new file until it has taken the old one's
        // place or is removed.
        lock_ = dup(fd);
    }
    if (close(fd) != 0) Fail(WriteErrorOf(errno));
}

void FileWriter::Replace() {
    if (inPlace_) return;
    const std::string target = NativePath(target_);
    const std::string folder = SplitPath(target).first;  // before: a renamed file is saved
    const std::string& temp = tempPath_;
    if (rename(temp.c_str(), target.c_str()) != 0) {
        // The new file may not take the old one's place (a sticky folder
        // and another's file): its bytes go into the old file instead.
        const int error = errno;
        std::string whole;
        const int fd = InPlaceMayDo(error) ? OpenInPlace(target) : -1;
        const int copied = fd < 0                                   ? error
                           : !ReadFileBytes(temp_, whole, SIZE_MAX) ? EIO
                                                                    : WriteWholeInPlace(fd, whole);
        if (fd >= 0 && close(fd) != 0 && copied == 0) Fail(WriteErrorOf(errno));
        if (copied != 0) Fail(WriteErrorOf(copied));
        return;  // the new file is removed after
    }
    temp_.clear();
    tempPath_.clear();
    if (const int error = SyncFolder(folder)) Fail(WriteErrorOf(error));
}

void FileWriter::RemoveTemp() {
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
    tempPath_.clear();
    temp_.clear();
    if (lock_ >= 0) close(static_cast<int>(lock_));
    lock_ = -1;
}

std::u16string ProgramPath() {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) return {};
    buf.resize(static_cast<size_t>(n));
    return PathOfNative(buf);
}

char16_t PathSeparator() { return u'/'; }

bool EscapeKeyDown() { return false; }  // no keyboard state to ask

namespace {

// Advice on the whole pages of `page` bytes (a power of two) within
// [p, p + bytes); refused (advice this kernel lacks), memory stays as it is.
void AdviseWholePages(void* p, size_t bytes, uintptr_t page, int advice) noexcept {
    const auto begin = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    const uintptr_t last = (begin + bytes) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

void AdviseLargePages(void* p, size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
    AdviseWholePages(p, bytes, kLargePage, MADV_HUGEPAGE);
#else
    static_cast<void>(p), static_cast<void>(bytes);
#endif
}

void ReleasePages(void* p, size_t bytes) noexcept {
    AdviseWholePages(p, bytes, static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)), MADV_DONTNEED);
}

std::u16string LocaleDecimalSeparator() { return LocaleSeparator(RADIXCHAR, u"."); }

std::u16string LocaleThousandsSeparator() { return LocaleSeparator(THOUSEP, u","); }

}  // namespace tarvik
