/*
 * Reads and writes the dialog's controls by name through one table of member pointers, so a single
 * loop or lookup serves lists, fields, radio buttons and check boxes alike. DialogValues walks the
 * table and turns the kept slots into text. SetDialogValue goes the other way: it finds the slot
 * by name, checks the text against the slot's kind, and only then writes to the form.
 * TakesDialogValue stops after that same check.
 */
#include "DialogValues.h"

#include "StrictNumbers.h"
#include "Unicode.h"
#include "Unit1.h"

namespace tarvik {

namespace {

enum class ValueKind { Entry, Text, Unit, Flag };

// One control that holds a value; exactly one of its pointers is set.
struct ValueSlot {
    ValueKind kind;
    TComboBox TForm1::*list;
    TEdit TForm1::*edit;
    TCheckBox TForm1::*box;
    bool kept;  // a style keeps it (of the unit's pair, the first says both)
};

constexpr ValueSlot List(TComboBox TForm1::*list) {
    return {ValueKind::Entry, list, nullptr, nullptr, true};
}
constexpr ValueSlot Field(TEdit TForm1::*edit) {
    return {ValueKind::Text, nullptr, edit, nullptr, true};
}
constexpr ValueSlot Box(ValueKind kind, TCheckBox TForm1::*box, bool kept = true) {
    return {kind, nullptr, nullptr, box, kept};
}

// The order here is the order DialogValues returns. RadioButton2 can be set by name but is not
// kept, since RadioButton1 alone tells the state of both.
constexpr ValueSlot kSlots[] = {
    List(&TForm1::ComboBox1),
    List(&TForm1::ComboBox2),
    List(&TForm1::ComboBox3),
    List(&TForm1::ComboBox4),
    Field(&TForm1::Edit1),
    Field(&TForm1::Edit2),
    Field(&TForm1::Edit3),
    Field(&TForm1::Edit4),
    Field(&TForm1::Edit5),
    Field(&TForm1::Edit6),
    Field(&TForm1::Edit7),
    Field(&TForm1::Edit8),
    Box(ValueKind::Unit, &TForm1::RadioButton1),
    Box(ValueKind::Unit, &TForm1::RadioButton2, false),
    Box(ValueKind::Flag, &TForm1::CheckBox1),
    Box(ValueKind::Flag, &TForm1::CheckBox2),
};

// Names live in the form's controls, not in the table, so a form is needed even to look one up.
const char* NameOf(const TForm1& form, const ValueSlot& slot) {
    return slot.list   ? (form.*slot.list).Name
           : slot.edit ? (form.*slot.edit).Name
                       : (form.*slot.box).Name;
}

const ValueSlot* SlotNamed(const TForm1& form, std::string_view name) {
    for (const ValueSlot& slot : kSlots) {
        if (name == NameOf(form, slot)) return &slot;
    }
    return nullptr;
}

bool ReadEntry(std::u16string_view text, int& entry) { return ParseInt(Utf16ToUtf8(text), entry); }

bool ReadFlag(std::u16string_view text, bool& on) {
    on = text == u"1";
    return on || text == u"0";
}

// Checks form only: an entry number beyond the list passes, and Select then leaves no entry
// selected.
bool Takes(const ValueSlot& slot, std::u16string_view text) {
    int entry = 0;
    bool on = false;
    return slot.kind == ValueKind::Text ||
           (slot.kind == ValueKind::Entry ? ReadEntry(text, entry) : ReadFlag(text, on));
}

}  // namespace

std::vector<DialogValue> DialogValues(const TForm1& form) {
    std::vector<DialogValue> values;
    for (const ValueSlot& slot : kSlots) {
        if (!slot.kept) continue;
        std::u16string text = slot.list   ? IntToText((form.*slot.list).ItemIndex)
                              : slot.edit ? (form.*slot.edit).Text
                                          : std::u16string((form.*slot.box).Checked ? u"1" : u"0");
        // The name is a view of the control's own characters, not a copy, so those must outlive
        // the result.
        values.push_back({NameOf(form, slot), std::move(text)});
    }
    return values;
}

bool TakesDialogValue(const TForm1& form, std::string_view name, std::u16string_view text) {
    const ValueSlot* slot = SlotNamed(form, name);
    return slot && Takes(*slot, text);
}

bool SetDialogValue(TForm1& form, std::string_view name, std::u16string_view text) {
    const ValueSlot* slot = SlotNamed(form, name);
    // Everything is checked before the first write, so a refusal leaves the form untouched and the
    // reads below need no check.
    if (!slot || !Takes(*slot, text)) return false;
    int entry = 0;
    bool on = false;
    switch (slot->kind) {
        case ValueKind::Entry:
            ReadEntry(text, entry);
            (form.*slot->list).Select(entry);
            break;
        case ValueKind::Text:
            (form.*slot->edit).Text = text;
            break;
        case ValueKind::Unit: {
            // The unit's two buttons are a pair, one of them always checked:
            // as in the dialog, a button is cleared only by checking the other.
            ReadFlag(text, on);
            // True when RadioButton1 is switched on or RadioButton2 off: "0" for RadioButton2
            // gives false == false, so RadioButton1 becomes checked.
            const bool millimetres = (slot->box == &TForm1::RadioButton1) == on;
            form.RadioButton1.Checked = millimetres;
            form.RadioButton2.Checked = !millimetres;
            break;
        }
        case ValueKind::Flag:
            ReadFlag(text, on);
            (form.*slot->box).Checked = on;
            break;
    }
    return true;
}

}  // namespace tarvik
