// The dialog's values given by name, as the stand-in host's --set takes them.
#pragma once

#include <string_view>

#include "Unit1.h"

namespace tarvik {

// Applies NAME=VALUE (a control's name; a list's entry number, a field's
// text, 1 for a radio button, 0 or 1 for a check box) as a user's input
// would; false when the name or the value is not one of these.
bool ApplySetting(TForm1& form, std::string_view setting);

}  // namespace tarvik
