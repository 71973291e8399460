// The parts of the platform seam that are the same everywhere, built on each
// platform's own reading, writing and keyboard query.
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

FileWriter::FileWriter(std::u16string_view name) {
    ok_ = open_ = OpenHandle(name);
    buffer_.reserve(kBuffer);
}

FileWriter::~FileWriter() { Close(); }

void FileWriter::Write(std::string_view bytes) {
    if (!ok_) return;
    if (buffer_.size() + bytes.size() > kBuffer) {
        Put(buffer_);
        buffer_.clear();
    }
    if (bytes.size() >= kBuffer) {
        Put(bytes);  // large pieces go out directly, without a copy
    } else {
        buffer_.append(bytes);
    }
}

bool FileWriter::Close() {
    if (!open_) return ok_;
    if (ok_) Put(buffer_);
    buffer_.clear();
    open_ = false;
    if (!CloseHandle()) ok_ = false;
    return ok_;
}

bool WriteWholeFile(std::u16string_view name, std::string_view bytes) {
    FileWriter file(name);
    file.Write(bytes);
    return file.Close();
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
