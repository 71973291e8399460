// The parts of the platform seam that are the same everywhere, built on each
// platform's own reading, writing and keyboard query.
#include <new>

#include "Platform.h"
#include "PlatformKeyboard.h"

namespace tarvik {

namespace {
std::function<bool()>& EscapeProbe() {
    static std::function<bool()> probe;
    return probe;
}
}  // namespace

bool EscapePressed() {
    const auto& probe = EscapeProbe();
    return probe ? probe() : EscapeKeyDown();
}

void SetEscapeProbe(std::function<bool()> probe) { EscapeProbe() = std::move(probe); }

FileWriter::FileWriter(std::u16string_view name) : name_(name) {
    ok_ = open_ = OpenHandle();
    if (ok_) buffer_.reserve(kBuffer);
}

FileWriter::~FileWriter() {
    if (!open_) return;
    // Not closed: what was written is not the whole file.
    ok_ = false;
    SyncAndCloseHandle();
    RemoveTemp();
}

void FileWriter::Write(std::string_view bytes) {
    if (!ok_) return;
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
    if (ok_) Put(buffer_);
    std::string().swap(buffer_);
    open_ = false;
    SyncAndCloseHandle();
    if (ok_) Replace();
    if (!ok_) RemoveTemp();
    return ok_;
}

FileReader::FileReader(std::u16string_view name, size_t maxBytes) : max_(maxBytes) {
    open_ = OpenHandle(name);
    ok_ = open_ && size_ <= max_;
}

FileReader::~FileReader() {
    if (open_) CloseReader();
}

size_t FileReader::Read(char* buffer, size_t capacity) {
    if (!ok_ || capacity == 0) return 0;
    const long long n = ReadSome(buffer, capacity);
    // A file that grows past the limit while it is read is no better.
    ok_ = n >= 0 && read_ + static_cast<size_t>(n) <= max_;
    if (!ok_) return 0;
    read_ += static_cast<size_t>(n);
    return static_cast<size_t>(n);
}

bool ReadFileBytes(std::u16string_view name, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    FileReader file(name, maxBytes);
    try {
        if (file.Ok()) bytes.reserve(file.Size());
        char buffer[1 << 16];
        while (const size_t n = file.Read(buffer, sizeof buffer)) bytes.append(buffer, n);
    } catch (const std::bad_alloc&) {
        std::string().swap(bytes);
        return false;
    }
    if (!file.Ok()) std::string().swap(bytes);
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
    if (!ReadFileBytes(name, bytes, maxBytes)) return result;
    result.encoding = DecodeFileBytes(bytes, result.text, &DecodeLegacy);
    result.ok = true;
    return result;
}

}  // namespace tarvik
