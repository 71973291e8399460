// Bytes as a settings file: read into the dialog and written back. Writing
// what was read and reading it again must give the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "HeadlessWindow.h"
#include "Platform.h"
#include "Unicode.h"

namespace {

std::u16string Folder() {
    static const std::u16string folder = [] {
        std::string pattern = "/tmp/tarvik-settings-fuzz-XXXXXX";
        return tarvik::Utf8ToUtf16(mkdtemp(pattern.data()));
    }();
    return folder;
}

std::string Bytes(const std::u16string& file) {
    std::string bytes;
    tarvik::ReadFileBytes(file, bytes, tarvik::kMaxExchangeFileBytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string dat = Folder() + u"/tarvik.dat";
    tarvik::WriteWholeFile(dat, std::string_view(reinterpret_cast<const char*>(data), size));
    tarvik::HeadlessWindow window(Folder() + u"/tarvik.exe");
    tarvik::TForm1 form(window);
    window.Attach(form);
    form.FormShow();
    form.SaveDatFile();
    const std::string first = Bytes(dat);
    form.FormShow();
    form.SaveDatFile();
    if (Bytes(dat) != first) std::abort();
    window.CloseWindow();
    return 0;
}
