// The separators of numbers in the user's locale, for the value text only.
#pragma once

#include <string>

namespace tarvik {

// Separators of the dimension value; the program takes them from the user's
// locale (platform seam), tests inject their own.
struct NumberFormat {
    std::u16string decimal = u".";
    std::u16string thousands = u",";
};
const NumberFormat& LocaleNumberFormat();

}  // namespace tarvik
