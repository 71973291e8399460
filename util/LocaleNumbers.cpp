// The user's separators, asked of the system once.
#include "LocaleNumbers.h"

#include "Platform.h"

namespace tarvik {

const NumberFormat& LocaleNumberFormat() {
    static const NumberFormat format{LocaleDecimalSeparator(), LocaleThousandsSeparator()};
    return format;
}

}  // namespace tarvik
