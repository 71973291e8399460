// The exchange object as one JSON object, keyed by the public field names, so
// that a user (or another tool) can see what the host sent.
#pragma once

#include <string>

#include "JwwGaibu.h"

namespace tarvik {

std::string DumpJson(const TJGdata& jg);

}  // namespace tarvik
