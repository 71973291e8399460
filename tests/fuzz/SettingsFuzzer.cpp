// Bytes as a settings file: read into the dialog and written back. Writing
// what was read and reading it again must give the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "HeadlessWindow.h"

namespace {

// A dialog shown once, with no files beside it: its lists filled.
tarvik::TForm1& Form() {
    static tarvik::HeadlessWindow window(u"/nonexistent/tarvik.exe");
    static tarvik::TForm1 form(window);
    [[maybe_unused]] static const bool shown = [] {
        window.Attach(form);
        form.FormShow();
        return true;
    }();
    return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarvik::TForm1& form = Form();
    const auto readAndWrite = [&form](std::string_view bytes) {
        form.ReadSettings(bytes);
        form.SelectStoredEntries();
        return form.SettingsBytes();
    };
    const std::string first =
        readAndWrite(std::string_view(reinterpret_cast<const char*>(data), size));
    if (readAndWrite(first) != first) std::abort();
    return 0;
}
