// One dialog in a folder of its own, as if the program lay there, run by the
// headless window.
#pragma once

#include <memory>
#include <string>

#include "HeadlessWindow.h"
#include "TestSupport.h"
#include "Unit1.h"

namespace tarvik::test {

struct Dialog {
    TempDir dir;
    HeadlessWindow window{Utf8ToUtf16(dir.File("tarvik.exe"))};
    std::unique_ptr<TForm1> form;

    void Show() {
        form = std::make_unique<TForm1>(window, NumberFormat{u".", u","});
        window = HeadlessWindow(Utf8ToUtf16(dir.File("tarvik.exe")));
        window.Attach(*form);
        form->FormShow();
    }
    void Host(const std::string& text) { WriteBytes(dir.File("JWC_TEMP.TXT"), text); }
    std::string Answer() const { return ReadBytes(dir.File("JWC_TEMP.TXT")); }
    std::string Settings() const { return ReadBytes(dir.File("tarvik.dat")); }
};

}  // namespace tarvik::test
