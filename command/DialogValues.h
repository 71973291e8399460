// The dialog's values by the names of their controls: what a named style
// keeps, and what the stand-in host's --set takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class TForm1;

struct DialogValue {
    std::string_view name;  // the control's name, as ComboBox1 or Edit7
    std::u16string text;    // as SetDialogValue takes it
};

// Every value a style keeps, in the dialog's order: the four lists, the eight
// fields, the unit and the two options.
std::vector<DialogValue> DialogValues(const TForm1& form);

// Sets the control `name` from `text` as a user's input would: a list's entry
// number, a field's text, 1 or 0 for a radio button or a check box. False,
// changing nothing, when the name or the text is not one of these.
bool SetDialogValue(TForm1& form, std::string_view name, std::u16string_view text);

// Whether SetDialogValue takes the value, without setting it.
bool TakesDialogValue(const TForm1& form, std::string_view name, std::u16string_view text);

}  // namespace tarvik
