#include "widgets/ProgressWindow.h"

#include "kit/UIW_BORDER.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_TITLE.h"
#include "widgets/ProgressBar.h"

namespace {

constexpr int kTitleFlags = 5;
constexpr int kPromptFlags = WOF_JUSTIFY_CENTER;
constexpr int kWindowAdvancedFlags = WOAF_NO_SIZE | WOAF_NO_DESTROY;

}  // namespace

ProgressWindow::ProgressWindow(const std::string& message)
    : UIW_WINDOW(30, 5, 40, 6, WOF_NO_FLAGS, kWindowAdvancedFlags, 0) {
    Add(new UIW_BORDER);
    Add(new UIW_TITLE("", kTitleFlags));
    Add(new UIW_PROMPT(1, 1, 38, message, kPromptFlags));
    bar_ = new ProgressBar(3, 2, 34, 2, WOF_NO_FLAGS);
    Add(bar_);
}

void ProgressWindow::SetValue(double percent) {
    bar_->percent = percent;
    bar_->Redraw();
}
