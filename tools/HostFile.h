// What a host writes before it starts the command: its drawing state and the
// three picked points. The stand-in host uses it to set up a folder.
#pragma once

#include <string>

#include "ArcLeader.h"

namespace tarvik {

struct HostPicks {
    Point p1, p2, p3;
    double scale = 1;   // the scale of the current layer group
    bool utf8 = false;  // UTF-8 with the mark instead of the legacy code page
};

// The user's selection, attribute and entity lines each ending in CR LF,
// stands after the host's current attributes.
std::u16string HostFileText(const HostPicks& picks, std::u16string_view selection = {});
// DIR and a file name, with one separator between them.
std::u16string JoinPath(std::u16string_view dir, std::u16string_view name);
// Writes DIR/JWC_TEMP.TXT; false when the file could not be written.
bool WriteHostFile(std::u16string_view dir, const HostPicks& picks,
                   std::u16string_view selection = {});

}  // namespace tarvik
