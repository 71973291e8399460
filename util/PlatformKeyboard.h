// The platform's own answer to whether Esc is held down right now; the seam's
// EscapePressed asks it unless a test has set a probe.
#pragma once

namespace tarvik {

bool EscapeKeyDown();

}  // namespace tarvik
