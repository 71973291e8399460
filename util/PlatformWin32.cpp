// Win32 side of the platform seam: wide-character file APIs (long paths
// too), the ANSI code page for files without a byte-order mark, the user
// locale's separators and the asynchronous Esc key state.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <aclapi.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "Platform.h"
#include "PlatformFiles.h"
#include "PlatformKeyboard.h"
#include "PlatformMemory.h"
#include "Unicode.h"

namespace tarvik {

namespace {

// A path the wide APIs accept: long absolute paths get the \\?\ prefix, which
// also needs backslashes.
std::wstring WidePath(std::u16string_view name) {
    std::wstring path(name.begin(), name.end());
    constexpr size_t kShortLimit = MAX_PATH - 12;  // room for a file name under a folder
    const bool absoluteDrive =
        path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    if (path.size() >= kShortLimit && absoluteDrive) {
        for (wchar_t& c : path) {
            if (c == L'/') c = L'\\';
        }
        path.insert(0, L"\\\\?\\");
    }
    return path;
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (valid()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    // Closes now and reports whether closing succeeded.
    bool Close() {
        const bool ok = CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

std::u16string LocaleText(LCTYPE type, const char16_t* fallback) {
    wchar_t buf[16] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf, 16);
    if (n <= 1) return fallback;
    return std::u16string(reinterpret_cast<const char16_t*>(buf), static_cast<size_t>(n - 1));
}

}  // namespace

bool FileExistsSafe(std::u16string_view name) {
    if (name.empty()) return false;
    const std::wstring path = WidePath(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // A link: follow it to its target.
    Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return h.valid() && GetFileInformationByHandle(h.get(), &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFileSafe(std::u16string_view name) {
    if (name.empty()) return false;
    return DeleteFileW(WidePath(name).c_str()) != 0;
}

std::u16string DecodeLegacy(std::string_view bytes) {
    std::u16string out;
    DecodeLegacy(bytes, out);
    return out;
}

void DecodeLegacy(std::string_view bytes, std::u16string& out) {
    out.clear();
    if (bytes.empty()) return;
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    out.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()), n);
}

std::string EncodeLegacy(std::u16string_view original) {
    if (original.empty()) return {};
    // A character outside the basic plane is one character: one "?" for the
    // whole surrogate pair, as on every platform, unless the code page is UTF-8.
    std::u16string text;
    if (GetACP() == CP_UTF8) {
        text = original;
    } else {
        text.reserve(original.size());
        for (size_t i = 0; i < original.size(); ++i) {
            const char16_t c = original[i];
            const bool high = c >= 0xD800 && c <= 0xDBFF;
            if (high && i + 1 < original.size() && original[i + 1] >= 0xDC00 &&
                original[i + 1] <= 0xDFFF)
                ++i;
            text.push_back(c >= 0xD800 && c <= 0xDFFF ? u'?' : c);
        }
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    // No best-fit mapping: a character the code page lacks becomes "?", never
    // a look-alike (a full-width quote must not turn into a real one).
    const int n =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, "?", nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, out.data(), n, "?", nullptr);
    return out;
}

void EncodeLegacyUtf8(std::string_view utf8, std::string& out) {
    out += EncodeLegacy(Utf8ToUtf16(utf8));
}

namespace {

ReadError ReadErrorOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME:
            return ReadError::NoFile;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return ReadError::NoPermission;
        case ERROR_CRC:
        case ERROR_IO_DEVICE:
        case ERROR_GEN_FAILURE:
            return ReadError::InputOutput;
        default:
            return ReadError::Other;
    }
}

}  // namespace

bool PathFromBytes(std::string_view bytes, std::u16string& path) {
    if (!IsUtf8(bytes)) return false;
    path = Utf8ToUtf16(bytes);
    return true;
}

std::string PathBytes(std::u16string_view path) { return Utf16ToUtf8(path); }

bool FileReader::OpenHandle(std::u16string_view name) {
    const std::wstring path = WidePath(name);
    // A folder, which opening would call a matter of permission.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error_ = ReadError::Folder;
        return false;
    }
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error_ = ReadErrorOf(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    const DWORD type = GetFileType(h);
    if (type != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
        error_ = type == FILE_TYPE_PIPE   ? ReadError::Fifo
                 : type == FILE_TYPE_CHAR ? ReadError::Device
                 : type != FILE_TYPE_DISK ? ReadError::NotPlainFile
                                          : ReadErrorOf(GetLastError());
        ::CloseHandle(h);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    size_ = static_cast<uint64_t>(size.QuadPart) > SIZE_MAX ? SIZE_MAX
                                                            : static_cast<size_t>(size.QuadPart);
    return true;
}

long long FileReader::ReadSome(char* buffer, size_t capacity) {
    DWORD got = 0;
    const DWORD ask = static_cast<DWORD>(std::min<size_t>(capacity, 1u << 30));
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, ask, &got, nullptr)) {
        error_ = ReadErrorOf(GetLastError());
        return -1;
    }
    return got;
}

void FileReader::CloseReader() { ::CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

namespace {

WriteError WriteErrorOf(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_FILE_TOO_LARGE:
            return WriteError::DiskFull;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return WriteError::NoPermission;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return WriteError::NoFolder;
        case ERROR_CRC:
        case ERROR_IO_DEVICE:
        case ERROR_GEN_FAILURE:
            return WriteError::InputOutput;
        case ERROR_CANT_RESOLVE_FILENAME:
            return WriteError::LinkLoop;
        default:
            return WriteError::Other;
    }
}

// The folder part of a path, with its separator, and the name in it.
std::pair<std::u16string, std::u16string> SplitPath(const std::u16string& path) {
    const size_t at = path.find_last_of(u"\\/");
    if (at == std::u16string::npos) return {u"", path};
    return {path.substr(0, at + 1), path.substr(at + 1)};
}

// Removes the new files that writers of `target` left when they died: those
// that can be opened with no one else's handle on them, which a live writer
// keeps open, wherever it runs.
void SweepLeftovers(const std::u16string& target) {
    const auto [folder, name] = SplitPath(target);
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileW(WidePath(target + u".*" + std::u16string(kNewFileEnd)).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::u16string entry(reinterpret_cast<const char16_t*>(found.cFileName));
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsNewFileOf(entry, name)) {
            continue;
        }
        const HANDLE alone = CreateFileW(WidePath(folder + entry).c_str(), DELETE, 0, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (alone != INVALID_HANDLE_VALUE) ::CloseHandle(alone);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Failures to make a new file beside the old that writing the old one in
// place may get round.
bool InPlaceMayDo(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_FILENAME_EXCED_RANGE ||
           error == ERROR_INVALID_NAME;
}

// Opens the file to write it in place, not yet touching it; others may open
// it too, and wait for the lock the write takes.
HANDLE OpenInPlace(const std::u16string& target) {
    return CreateFileW(WidePath(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Empties a file written in place that failed: never half written.
void Empty(HANDLE h) {
    LARGE_INTEGER start{};
    if (SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && SetEndOfFile(h)) FlushFileBuffers(h);
}

// Writes `whole` as all of the open file `h`, under an exclusive lock held
// for the whole write so that two writers never mix: emptied, written in one
// pass and put on the disk, and emptied again when that fails. 0, or why it
// failed.
DWORD WriteWholeInPlace(HANDLE h, std::string_view whole) {
    OVERLAPPED range{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &range)) {
        return GetLastError();
    }
    LARGE_INTEGER start{};
    DWORD error = SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && SetEndOfFile(h)
                      ? ERROR_SUCCESS
                      : GetLastError();
    for (size_t done = 0; error == ERROR_SUCCESS && done < whole.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(whole.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, whole.data() + done, chunk, &written, nullptr)) {
            error = GetLastError();
        } else if (written == 0) {
            error = ERROR_WRITE_FAULT;
        }
        done += written;
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(h)) error = GetLastError();
    if (error != ERROR_SUCCESS) Empty(h);
    UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &range);
    return error;
}

// Gives the open new file `h` the access rules of the file `target`: its
// access list, inherited from the folder or its own; false when it cannot.
bool TakeAccessRules(HANDLE h, const std::u16string& target) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(WidePath(target).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION |
        ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                       : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const bool ok =
        SetSecurityInfo(h, SE_FILE_OBJECT, which, nullptr, nullptr, list, nullptr) == ERROR_SUCCESS;
    LocalFree(descriptor);
    return ok;
}

}  // namespace

bool FileWriter::OpenHandle() {
    std::u16string target = name_;
    DWORD attributes = GetFileAttributesW(WidePath(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Fail(WriteError::Other);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    bool exists = false;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Through a link to the file it leads to; something there that is
        // no file on a disk (a device) stays alone.
        const HANDLE probe = CreateFileW(WidePath(target).c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_CANT_RESOLVE_FILENAME) {
            Fail(WriteError::LinkLoop);
            return false;
        }
        if (probe != INVALID_HANDLE_VALUE) {
            const bool disk = GetFileType(probe) == FILE_TYPE_DISK;
            exists = disk && GetFileInformationByHandle(probe, &info);
            if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                wchar_t resolved[32768];
                const DWORD n =
                    GetFinalPathNameByHandleW(probe, resolved, 32768, FILE_NAME_NORMALIZED);
                if (n > 0 && n < 32768) {
                    target.assign(reinterpret_cast<const char16_t*>(resolved), n);
                    attributes = info.dwFileAttributes;
                }
            }
            ::CloseHandle(probe);
            if (!disk) {
                Fail(WriteError::Other);
                return false;
            }
        }
    }
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Fail(WriteError::NoPermission);
        return false;
    }
    target_ = target;
    const auto inPlace = [&] {
        const HANDLE h = OpenInPlace(target_);
        if (h == INVALID_HANDLE_VALUE) {
            Fail(WriteErrorOf(GetLastError()));
            return false;
        }
        handle_ = reinterpret_cast<std::intptr_t>(h);
        inPlace_ = true;
        return true;
    };
    SweepLeftovers(target_);
    // Every name of a file with several keeps it.
    if (exists && info.nNumberOfLinks > 1) return inPlace();

    // A name of its own beside the old file, made anew (never one that is
    // already there, whoever left it), and held open, shared with no one but
    // its own move, until it has taken the old one's place.
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < kNewFileAttempts && error == ERROR_FILE_EXISTS;
         ++attempt) {
        std::u16string temp = NewFileName(target_, GetCurrentProcessId(), attempt);
        // The old file's own attributes (hidden, archive) come along.
        const DWORD kept =
            exists ? attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                   : 0;
        const HANDLE h = CreateFileW(
            WidePath(temp).c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL | WRITE_DAC,
            FILE_SHARE_DELETE, nullptr, CREATE_NEW, kept ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            continue;
        }
        if (exists && !TakeAccessRules(h, target_)) {
            // What the new file cannot take, the old one keeps where it is.
            ::CloseHandle(h);
            DeleteFileW(WidePath(temp).c_str());
            return inPlace();
        }
        handle_ = reinterpret_cast<std::intptr_t>(h);
        temp_ = std::move(temp);
        return true;
    }
    if (exists && InPlaceMayDo(error)) return inPlace();
    Fail(WriteErrorOf(error));
    return false;
}

void FileWriter::Put(std::string_view bytes) {
    const HANDLE h = reinterpret_cast<HANDLE>(handle_);
    size_t done = 0;
    while (ok_ && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) {
            Fail(WriteErrorOf(GetLastError()));
        } else if (written == 0) {
            Fail(WriteError::Other);
        }
        done += written;
    }
}

void FileWriter::WriteInPlace(std::string_view whole) {
    const DWORD error = WriteWholeInPlace(reinterpret_cast<HANDLE>(handle_), whole);
    if (error != ERROR_SUCCESS) Fail(WriteErrorOf(error));
}

void FileWriter::SyncAndCloseHandle() {
    const HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (!inPlace_) {
        // The handle stays open, keeping the new file from any sweep, until
        // it has taken the old one's place or is removed.
        if (ok_ && !FlushFileBuffers(h)) Fail(WriteErrorOf(GetLastError()));
        lock_ = handle_;
        return;
    }
    if (!::CloseHandle(h)) Fail(WriteErrorOf(GetLastError()));
}

void FileWriter::Replace() {
    if (inPlace_) return;
    if (!MoveFileExW(WidePath(temp_).c_str(), WidePath(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The new file may not take the old one's place: its bytes go into
        // the old file instead.
        const DWORD error = GetLastError();
        const HANDLE h = reinterpret_cast<HANDLE>(lock_);
        std::string whole;
        LARGE_INTEGER size{}, start{};
        bool read = GetFileSizeEx(h, &size) && SetFilePointerEx(h, start, nullptr, FILE_BEGIN);
        if (read) whole.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        read =
            read && (whole.empty() ||
                     (ReadFile(h, whole.data(), static_cast<DWORD>(whole.size()), &got, nullptr) &&
                      got == whole.size()));
        const HANDLE out =
            InPlaceMayDo(error) && read ? OpenInPlace(target_) : INVALID_HANDLE_VALUE;
        const DWORD copied = out == INVALID_HANDLE_VALUE ? error : WriteWholeInPlace(out, whole);
        if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
        if (copied != ERROR_SUCCESS) Fail(WriteErrorOf(copied));
        return;  // the new file is removed after
    }
    temp_.clear();
}

void FileWriter::RemoveTemp() {
    if (lock_ != -1 && !::CloseHandle(reinterpret_cast<HANDLE>(lock_)) && temp_.empty()) {
        Fail(WriteErrorOf(GetLastError()));
    }
    lock_ = -1;
    if (!temp_.empty()) DeleteFileW(WidePath(temp_).c_str());
}

std::u16string ProgramPath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return std::u16string(buf.begin(), buf.end());
        }
        buf.resize(buf.size() * 2);  // the path was cut: longer than the buffer
    }
}

char16_t PathSeparator() { return u'\\'; }

// Large pages on Windows need a privilege that users do not hold.
void AdviseLargePages(void*, size_t) noexcept {}

// Pages never touched take no memory, and no large page holds them.
void ReleasePages(void*, size_t) noexcept {}

bool EscapeKeyDown() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

std::u16string LocaleDecimalSeparator() { return LocaleText(LOCALE_SDECIMAL, u"."); }

std::u16string LocaleThousandsSeparator() { return LocaleText(LOCALE_STHOUSAND, u","); }

}  // namespace tarvik
