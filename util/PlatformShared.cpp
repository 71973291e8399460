// The parts of the platform seam that are the same everywhere, built on each
// platform's own reading, writing and keyboard query.
#include <new>
#include <string>

#include "Platform.h"
#include "PlatformFiles.h"
#include "PlatformKeyboard.h"

namespace tarvik {

namespace {
std::function<bool()>& EscapeProbe() {
    static std::function<bool()> probe;
    return probe;
}

std::u16string Decimal(uint64_t v) {
    const std::string digits = std::to_string(v);
    return std::u16string(digits.begin(), digits.end());
}

// The number spelt by the whole of `digits`, which is at most 19 digits.
bool ReadDecimal(std::u16string_view digits, uint64_t& v) {
    if (digits.empty() || digits.size() > 19) return false;
    v = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + static_cast<uint64_t>(c - u'0');
    }
    return true;
}

}  // namespace

std::u16string NewFileName(std::u16string_view path, uint64_t process, unsigned attempt) {
    return std::u16string(path) + u"." + Decimal(process) + u"-" + Decimal(attempt) +
           std::u16string(kNewFileEnd);
}

bool IsNewFileOf(std::u16string_view entry, std::u16string_view stem) {
    if (entry.size() <= stem.size() + 1 + kNewFileEnd.size() || !entry.starts_with(stem) ||
        entry[stem.size()] != u'.' || !entry.ends_with(kNewFileEnd)) {
        return false;
    }
    const std::u16string_view middle =
        entry.substr(stem.size() + 1, entry.size() - stem.size() - 1 - kNewFileEnd.size());
    const size_t dash = middle.find(u'-');
    uint64_t process = 0, attempt = 0;
    return dash != std::u16string_view::npos && ReadDecimal(middle.substr(0, dash), process) &&
           ReadDecimal(middle.substr(dash + 1), attempt) && attempt < kNewFileAttempts;
}

bool EscapePressed() {
    const auto& probe = EscapeProbe();
    return probe ? probe() : EscapeKeyDown();
}

void SetEscapeProbe(std::function<bool()> probe) { EscapeProbe() = std::move(probe); }

FileWriter::FileWriter(std::u16string_view name) : name_(name) {
    // Memory first: short of it, nothing has been made on the disk.
    buffer_.reserve(kBuffer);
    ok_ = open_ = OpenHandle();
}

FileWriter::~FileWriter() {
    if (!open_) return;
    // Not closed: what was written is not the whole file, and a file written
    // in place has not been touched yet.
    ok_ = false;
    SyncAndCloseHandle();
    RemoveTemp();
}

void FileWriter::Write(std::string_view bytes) {
    if (!ok_) return;
    // In place, nothing reaches the file before the whole of it is known.
    if (inPlace_) {
        buffer_.append(bytes);
        return;
    }
    // A large piece goes out directly, without a copy; small ones gather.
    const bool direct = bytes.size() >= kBuffer / 4;
    if (direct || buffer_.size() + bytes.size() > kBuffer) {
        Put(buffer_);
        buffer_.clear();
    }
    if (direct) {
        Put(bytes);
    } else {
        buffer_.append(bytes);
    }
}

bool FileWriter::Close() {
    if (!open_) return ok_;
    try {
        if (ok_ && inPlace_) {
            WriteInPlace(buffer_);
        } else if (ok_) {
            Put(buffer_);
        }
        std::string().swap(buffer_);
        open_ = false;
        SyncAndCloseHandle();
        if (ok_) Replace();
    } catch (...) {
        // Short of memory on the way: the old file stays, the new one goes.
        ok_ = false;
        if (open_) SyncAndCloseHandle();
        open_ = false;
        RemoveTemp();
        throw;
    }
    RemoveTemp();  // what is left of it: nothing once it took the old one's place
    return ok_;
}

FileReader::FileReader(std::u16string_view name, size_t maxBytes) : max_(maxBytes) {
    open_ = OpenHandle(name);
    ok_ = open_ && size_ <= max_;
    if (open_ && !ok_) error_ = ReadError::TooLarge;
}

FileReader::~FileReader() {
    if (open_) CloseReader();
}

size_t FileReader::Read(char* buffer, size_t capacity) {
    if (!ok_ || capacity == 0) return 0;
    const long long n = ReadSome(buffer, capacity);
    // A file that grows past the limit while it is read is no better.
    ok_ = n >= 0 && read_ + static_cast<size_t>(n) <= max_;
    if (!ok_) {
        if (n >= 0) error_ = ReadError::TooLarge;
        return 0;
    }
    read_ += static_cast<size_t>(n);
    return static_cast<size_t>(n);
}

bool ReadFileBytes(std::u16string_view name, std::string& bytes, size_t maxBytes, ReadError* why) {
    bytes.clear();
    FileReader file(name, maxBytes);
    if (why) *why = file.Error();
    try {
        if (file.Ok()) bytes.reserve(file.Size());
        char buffer[1 << 16];
        while (const size_t n = file.Read(buffer, sizeof buffer)) bytes.append(buffer, n);
    } catch (const std::bad_alloc&) {
        std::string().swap(bytes);
        return false;
    }
    if (!file.Ok()) std::string().swap(bytes);
    if (why) *why = file.Error();
    return file.Ok();
}

std::u16string ProgramFolder() {
    std::u16string path = ProgramPath();
    const size_t separator = path.find_last_of(std::u16string{u'/', PathSeparator()});
    path.erase(separator == std::u16string::npos ? 0 : separator + 1);
    return path;
}

bool WriteWholeFile(std::u16string_view name, std::string_view bytes, WriteError* why) {
    FileWriter file(name);
    file.Write(bytes);
    const bool ok = file.Close();
    if (why) *why = file.Error();
    return ok;
}

TextFile ReadTextFile(std::u16string_view name, size_t maxBytes) {
    TextFile result;
    std::string bytes;
    if (!ReadFileBytes(name, bytes, maxBytes, &result.why)) return result;
    result.encoding = DecodeFileBytes(bytes, result.text, &DecodeLegacy);
    result.ok = true;
    return result;
}

namespace {
// Reasons that reading and writing share.
constexpr std::string_view kNoPermissionText = "no permission";
constexpr std::string_view kInputOutputText = "an input/output error";
}  // namespace

std::string_view ReadErrorText(ReadError why) {
    switch (why) {
        case ReadError::NoFile:
            return "no such file";
        case ReadError::Folder:
            return "a folder";
        case ReadError::Fifo:
            return "a FIFO";
        case ReadError::Device:
            return "a device";
        case ReadError::NotPlainFile:
            return "not a plain file";
        case ReadError::NoPermission:
            return kNoPermissionText;
        case ReadError::TooLarge:
            return "too large";
        case ReadError::InputOutput:
            return kInputOutputText;
        case ReadError::None:
        case ReadError::Other:
            break;
    }
    return "not a file that can be read";
}

std::string_view WriteErrorText(WriteError why) {
    switch (why) {
        case WriteError::DiskFull:
            return "the disk is full";
        case WriteError::NoPermission:
            return kNoPermissionText;
        case WriteError::NoFolder:
            return "no such folder";
        case WriteError::InputOutput:
            return kInputOutputText;
        case WriteError::LinkLoop:
            return "symbolic links in a loop";
        case WriteError::None:
        case WriteError::Other:
            break;
    }
    return "not a file that can be written";
}

}  // namespace tarvik
