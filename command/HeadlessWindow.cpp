/*
 * Marks the window closed before FormClose runs, so a nested call returns.
 */
#include "HeadlessWindow.h"

namespace tarvik {

void HeadlessWindow::CloseWindow() {
    if (closed) return;
    closed = true;
    if (form_) form_->FormClose();
}

}  // namespace tarvik
