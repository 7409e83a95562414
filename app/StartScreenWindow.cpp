#include "app/StartScreenWindow.h"

#include "kit/Kit.h"
#include "widgets/ColorPanel.h"

namespace {

constexpr int kWidth = 550;
constexpr int kHeight = 420;
constexpr int kPictureWidth = 534;
constexpr int kPictureHeight = 250;
// The white strip under the picture, in mini-cells (700 x 40 pixels).
constexpr int kStripWidth = 875;
constexpr int kStripHeight = 20;
constexpr int kVersionWidth = 20;
constexpr const char* kVersionText = "Version 4.6";

}  // namespace

StartScreenWindow::StartScreenWindow()
    : PictureScreen(kWidth, kHeight, kPictureFile, kPictureWidth, kPictureHeight) {
    StringID(kStringId);
    if (Picture() == nullptr) return;
    auto* strip = new ColorPanel(0, 0, kStripWidth, kStripHeight, CLR_WHITE, CLR_WHITE, 0);
    auto* version = new UIW_PROMPT(0, 0, kVersionWidth, kVersionText, WOF_JUSTIFY_CENTER);
    version->SetFont(FNT_DIALOG_FONT);
    // Black on white: the prompt would otherwise take the white-on-white look of its strip.
    version->SetPalette(gNormalPalette);
    strip->Add(version);
    auto* stripGeometry = new UI_GEOMETRY_MANAGER();
    strip->Add(stripGeometry);
    *stripGeometry + new UI_RELATIVE_CONSTRAINT(version, RLCF_HORIZONTAL_CENTER, 50) +
        new UI_RELATIVE_CONSTRAINT(version, RLCF_VERTICAL_CENTER, 50);
    AddCentredBelowPicture(strip);
}

EVENT_TYPE StartScreenWindow::Event(const UI_EVENT& event) {
    if (event.type == ZEV_TIMER_TICK) {
        // The screen closes itself: a close from the queue would go to whatever window is in front,
        // and on the main frame that is an exit request.
        UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
        StopTimer();
        return ZEV_CLOSE;
    }
    return PictureScreen::Event(event);
}
