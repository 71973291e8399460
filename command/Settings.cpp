// The settings file beside the program: 18 lines, one value each, in a fixed
// order, UTF-8 with the byte-order mark and CR LF; one table says what each
// line is, for reading and writing alike.
#include <iterator>

#include "ArcLeader.h"
#include "Platform.h"
#include "TextLines.h"
#include "Unicode.h"
#include "Unit1.h"

namespace tarvik {

namespace {

// Eighteen short lines; anything larger is no settings file of ours.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// One line of the file: how it is read into the dialog, how it is written
// from it, and what a file without the line leaves.
struct SettingsLine {
    void (*read)(TForm1& form, std::u16string_view text);
    std::u16string (*write)(const TForm1& form);
    void (*absent)(TForm1& form);
};

void KeepsItsValue(TForm1&) {}

std::u16string FlagText(bool on) { return on ? u"1" : u"0"; }

template <int32_t TForm1::*Number, int32_t kDefault>
constexpr SettingsLine WindowEdge() {
    return {[](TForm1& f, std::u16string_view s) { f.*Number = StrToIntZero(s); },
            [](const TForm1& f) { return IntToText(f.*Number); },
            [](TForm1& f) { f.*Number = kDefault; }};
}

// A list's entry: read as the entry to select when the dialog is shown,
// written from the list as it is.
template <int32_t TForm1::*Stored, TComboBox TForm1::*List>
constexpr SettingsLine ListEntry() {
    return {[](TForm1& f, std::u16string_view s) { f.*Stored = StrToIntZero(s); },
            [](const TForm1& f) { return IntToText((f.*List).ItemIndex); },
            [](TForm1& f) { f.*Stored = 0; }};
}

template <TEdit TForm1::*Field>
constexpr SettingsLine FieldText() {
    return {[](TForm1& f, std::u16string_view s) { (f.*Field).Text = s; },
            [](const TForm1& f) { return (f.*Field).Text; }, &KeepsItsValue};
}

template <TCheckBox TForm1::*Box>
constexpr SettingsLine Checked() {
    return {[](TForm1& f, std::u16string_view s) { (f.*Box).Checked = StrToIntZero(s) != 0; },
            [](const TForm1& f) { return FlagText((f.*Box).Checked); }, &KeepsItsValue};
}

constexpr SettingsLine kUnitLine = {
    [](TForm1& f, std::u16string_view s) {
        const bool mm = StripSpaces(s) == kUnitMillimetres;
        f.RadioButton1.Checked = mm;
        f.RadioButton2.Checked = !mm;
    },
    [](const TForm1& f) {
        return std::u16string(f.RadioButton2.Checked ? kUnitMetres : kUnitMillimetres);
    },
    &KeepsItsValue};

// The 18th line came last, so the first 17 read as they always have; a file
// from before the preview had none, and opens with the pane hidden.
constexpr SettingsLine kPreviewLine = {
    [](TForm1& f, std::u16string_view s) { f.PreviewShown = StrToIntZero(s) != 0; },
    [](const TForm1& f) { return FlagText(f.PreviewShown); },
    [](TForm1& f) { f.PreviewShown = false; }};

// The file's lines in their order.
constexpr SettingsLine kSettingsLines[] = {
    WindowEdge<&TForm1::Fmx, 50>(),
    WindowEdge<&TForm1::Fmy, 50>(),
    ListEntry<&TForm1::cb1, &TForm1::ComboBox1>(),
    ListEntry<&TForm1::cb2, &TForm1::ComboBox2>(),
    ListEntry<&TForm1::cb3, &TForm1::ComboBox3>(),
    ListEntry<&TForm1::cb4, &TForm1::ComboBox4>(),
    FieldText<&TForm1::Edit1>(),
    FieldText<&TForm1::Edit2>(),
    FieldText<&TForm1::Edit3>(),
    FieldText<&TForm1::Edit4>(),
    FieldText<&TForm1::Edit5>(),
    FieldText<&TForm1::Edit6>(),
    FieldText<&TForm1::Edit7>(),
    FieldText<&TForm1::Edit8>(),
    kUnitLine,
    Checked<&TForm1::CheckBox1>(),
    Checked<&TForm1::CheckBox2>(),
    kPreviewLine,
};
static_assert(std::size(kSettingsLines) == 18);

}  // namespace

void TForm1::OpenDatFile() {
    std::string bytes;
    if (ReadFileBytes(DatFile, bytes, kMaxSettingsBytes)) {
        ReadSettings(bytes);
        return;
    }
    for (const SettingsLine& line : kSettingsLines) line.absent(*this);
    PreviewShown = true;  // a first use shows what the dialog draws
}

void TForm1::ReadSettings(std::string_view bytes) {
    for (const SettingsLine& line : kSettingsLines) line.absent(*this);
    size_t n = 0;
    ForEachDecodedLine(bytes, &DecodeLegacy, [&](std::u16string_view s) {
        if (n < std::size(kSettingsLines)) kSettingsLines[n].read(*this, s);
        ++n;
    });
}

void TForm1::SaveDatFile() {
    const std::string bytes = SettingsBytes();
    // A file that holds these very bytes is left as it is: a save puts them
    // on the disk and syncs it, and most uses of the command change no
    // setting. The file is read again, not compared with what the dialog
    // opened with: another run may have written it meanwhile.
    std::string stored;
    if (ReadFileBytes(DatFile, stored, kMaxSettingsBytes) && stored == bytes) return;
    // A failed save leaves the settings as they were.
    WriteWholeFile(DatFile, bytes);
}

std::string TForm1::SettingsBytes() const {
    std::u16string text;
    for (const SettingsLine& line : kSettingsLines) {
        text += OnOneLine<char16_t>(line.write(*this));
        text += u"\r\n";
    }
    return std::string(kUtf8Bom) + Utf16ToUtf8(text);
}

}  // namespace tarvik
