#include "app/ClosingWindow.h"

#include "kit/Kit.h"
#include "model/Commands.h"

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 470;
constexpr int kPictureWidth = 559;
constexpr int kPictureHeight = 320;
constexpr int kOkLeft = 9;
constexpr int kOkTop = 3;
constexpr int kOkWidth = 12;
constexpr int kOkBottomOffset = 1;

}  // namespace

ClosingWindow::ClosingWindow()
    : PictureScreen(kWidth, kHeight, kPictureFile, kPictureWidth, kPictureHeight) {
    StringID(kStringId);
    auto* ok = new UIW_BUTTON(kOkLeft, kOkTop, kOkWidth, "~OK", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                              WOF_JUSTIFY_CENTER, CMD_CLOSING_OK, "check");
    Add(ok);
    SetDefaultButton(ok);
    *geometry_ + new UI_RELATIVE_CONSTRAINT(ok, RLCF_HORIZONTAL_CENTER, 50) +
        new UI_ATTACHMENT(ok, nullptr, ATCF_BOTTOM, kOkBottomOffset);
}

EVENT_TYPE ClosingWindow::Event(const UI_EVENT& event) {
    // Closing the window by its frame ends the program as its OK does, instead of leaving the
    // second loop running behind the main frame.
    if (event.type == CMD_CLOSING_OK || event.type == ZEV_CLOSE) {
        if (ended_) return ZEV_CLOSE;
        ended_ = true;
        UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
        StopTimer();
        if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_EXIT), Q_TAIL);
        return ZEV_CLOSE;
    }
    return PictureScreen::Event(event);
}
