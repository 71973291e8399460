// The settings file beside the program: 18 lines, one value each, in a fixed
// order, UTF-8 with the byte-order mark and CR LF. The 18th (whether the
// preview is shown) came last, so the first 17 read as they always have.
#include <vector>

#include "ArcLeader.h"
#include "Platform.h"
#include "TextLines.h"
#include "Unicode.h"
#include "Unit1.h"

namespace tarvik {

namespace {

constexpr int kSettingsLines = 18;
// Eighteen short lines; anything larger is no settings file of ours.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

}  // namespace

void TForm1::OpenDatFile() {
    Fmx = Fmy = 50;
    cb1 = cb2 = cb3 = cb4 = 0;
    PreviewShown = true;  // a first use shows what the dialog draws
    std::string bytes;
    if (ReadFileBytes(DatFile, bytes, kMaxSettingsBytes)) ReadSettings(bytes);
}

void TForm1::ReadSettings(std::string_view bytes) {
    PreviewShown = false;  // a file from before the preview had no line for it

    TEdit* const edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8};
    int32_t* const numbers[] = {&Fmx, &Fmy, &cb1, &cb2, &cb3, &cb4};
    int line = 0;
    ForEachDecodedLine(bytes, &DecodeLegacy, [&](std::u16string_view s) {
        ++line;
        if (line <= 6) {
            *numbers[line - 1] = StrToIntZero(s);
        } else if (line <= 14) {
            edits[line - 7]->Text = s;
        } else if (line == 15) {
            const bool mm = StripSpaces(s) == kUnitMillimetres;
            RadioButton1.Checked = mm;
            RadioButton2.Checked = !mm;
        } else if (line == 16) {
            CheckBox1.Checked = StrToIntZero(s) != 0;
        } else if (line == 17) {
            CheckBox2.Checked = StrToIntZero(s) != 0;
        } else if (line == 18) {
            PreviewShown = StrToIntZero(s) != 0;
        }
    });
}

void TForm1::SaveDatFile() {
    // A failed save leaves the settings as they were.
    WriteWholeFile(DatFile, SettingsBytes());
}

std::string TForm1::SettingsBytes() const {
    const std::u16string lines[kSettingsLines] = {
        IntToText(Fmx),
        IntToText(Fmy),
        IntToText(ComboBox1.ItemIndex),
        IntToText(ComboBox2.ItemIndex),
        IntToText(ComboBox3.ItemIndex),
        IntToText(ComboBox4.ItemIndex),
        Edit1.Text,
        Edit2.Text,
        Edit3.Text,
        Edit4.Text,
        Edit5.Text,
        Edit6.Text,
        Edit7.Text,
        Edit8.Text,
        std::u16string(RadioButton2.Checked ? kUnitMetres : kUnitMillimetres),
        CheckBox1.Checked ? u"1" : u"0",
        CheckBox2.Checked ? u"1" : u"0",
        PreviewShown ? u"1" : u"0",
    };
    std::u16string text;
    for (const auto& line : lines) {
        text += OnOneLine<char16_t>(line);
        text += u"\r\n";
    }
    return std::string(kUtf8Bom) + Utf16ToUtf8(text);
}

}  // namespace tarvik
