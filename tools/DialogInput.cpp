#include "DialogInput.h"

#include "StrictNumbers.h"
#include "Unicode.h"

namespace tarvik {

bool ApplySetting(TForm1& form, std::string_view setting) {
    const size_t eq = setting.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = setting.substr(0, eq);
    const std::string_view value = setting.substr(eq + 1);
    TComboBox* lists[] = {&form.ComboBox1, &form.ComboBox2, &form.ComboBox3, &form.ComboBox4};
    for (TComboBox* box : lists) {
        if (name == box->Name) {
            int index = 0;
            if (!ParseInt(value, index)) return false;
            box->Select(index);
            return true;
        }
    }
    TEdit* edits[] = {&form.Edit1, &form.Edit2, &form.Edit3, &form.Edit4,
                      &form.Edit5, &form.Edit6, &form.Edit7, &form.Edit8};
    for (TEdit* edit : edits) {
        if (name == edit->Name) {
            edit->Text = Utf8ToUtf16(value);
            return true;
        }
    }
    // The unit's two buttons are a pair, one of them always checked: as in
    // the dialog, a button is cleared only by checking the other.
    if (name == "RadioButton1" || name == "RadioButton2") {
        if (value != "0" && value != "1") return false;
        const bool millimetres = (name == "RadioButton1") == (value == "1");
        form.RadioButton1.Checked = millimetres;
        form.RadioButton2.Checked = !millimetres;
        return true;
    }
    TCheckBox* boxes[] = {&form.CheckBox1, &form.CheckBox2};
    for (TCheckBox* box : boxes) {
        if (name == box->Name) {
            if (value != "0" && value != "1") return false;
            box->Checked = value == "1";
            return true;
        }
    }
    return false;
}

}  // namespace tarvik
