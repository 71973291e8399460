// A test's hold on the whole-store re-emission: from how many entries on it
// writes the index's second half on a second thread, and over how many
// entries before the half it learns the writer's state there, so that a
// small store takes the two threads too.
#pragma once

#include "HostRules.h"

namespace tarvik {

// 0 for either restores the re-emission's own.
void SetReemissionSplit(Integer fromEntries, Integer window);

}  // namespace tarvik
