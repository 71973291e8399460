// The headless backend: a window without a screen. It records what a user
// would have seen (the focused field, the message shown, the label painted),
// and runs the close handler when the dialog closes, as a real window does.
#pragma once

#include <string>

#include "Unit1.h"

namespace tarvik {

class HeadlessWindow final : public IFormWindow {
public:
    explicit HeadlessWindow(std::u16string executablePath)
        : executablePath_(std::move(executablePath)) {}

    void Attach(TForm1& form) { form_ = &form; }

    std::u16string ExecutablePath() override { return executablePath_; }
    int Left() override { return left_; }
    int Top() override { return top_; }
    void MoveTo(int left, int top) override { left_ = left, top_ = top; }
    void FocusEdit(TEdit& edit) override { focused = edit.Name; }
    void ShowMessage(std::u16string_view text) override { message = text; }
    bool AskYesNo(std::u16string_view text) override {
        asked = text;
        return answer;
    }
    void RepaintLabel(TLabel& label) override { paintedLabel = label.Caption; }
    void CloseWindow() override;

    // What happened, for the caller to report.
    std::string focused;
    std::u16string message;
    std::u16string paintedLabel;
    std::u16string asked;  // the last question
    bool answer = true;    // how the user answers it
    bool closed = false;

private:
    std::u16string executablePath_;
    TForm1* form_ = nullptr;
    int left_ = 0, top_ = 0;
};

}  // namespace tarvik
