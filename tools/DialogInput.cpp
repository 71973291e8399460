/*
 * Splits a setting at its first equals sign, so "A=b=c" gives the name "A" the value "b=c".
 */
#include "DialogInput.h"

#include "DialogValues.h"
#include "Unicode.h"

namespace tarvik {

bool ApplySetting(TForm1& form, std::string_view setting) {
    const size_t eq = setting.find('=');
    if (eq == std::string_view::npos) return false;
    return SetDialogValue(form, setting.substr(0, eq), Utf8ToUtf16(setting.substr(eq + 1)));
}

}  // namespace tarvik
