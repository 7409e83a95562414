#include "app/PictureScreen.h"

#include "app/SplashTimer.h"
#include "kit/Kit.h"
#include "model/RunConfiguration.h"
#include "platform/FileSystem.h"
#include "widgets/BitmapWindow.h"
#include "widgets/ColorPanel.h"

namespace {

constexpr int kLeft = 10;
constexpr int kTop = 4;

}  // namespace

PictureScreen::PictureScreen(int width, int height, const std::string& pictureFile,
                             int pictureWidth, int pictureHeight)
    : UIW_WINDOW(kLeft, kTop, width, height, WOF_PIXEL, WOAF_MODAL) {
    geometry_ = new UI_GEOMETRY_MANAGER();
    Add(geometry_);
    auto* panel = new ColorPanel(0, 0, 10, 10, CLR_BLUE, CLR_BLUE, 0);
    Add(panel);
    *geometry_ + new UI_ATTACHMENT(panel, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(panel, nullptr, ATCF_TOP, 0) +
        new UI_ATTACHMENT(panel, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_ATTACHMENT(panel, nullptr, ATCF_BOTTOM | ATCF_STRETCH, 0);
    Add(new UIW_TITLE(kTitle));
    Add(new UIW_BORDER());
    const std::string path = JoinDirectoryAndName(gRunConfiguration.applicationPath, pictureFile);
    if (platform::FileExists(path)) {
        picture_ = new BitmapWindow(0, 0, pictureWidth, pictureHeight, path);
        Add(picture_);
        *geometry_ + new UI_ATTACHMENT(picture_, nullptr, ATCF_TOP, 0) +
            new UI_RELATIVE_CONSTRAINT(picture_, RLCF_HORIZONTAL_CENTER, 50);
    }
}

PictureScreen::~PictureScreen() {
    StopTimer();
}

void PictureScreen::StopTimer() {
    if (gSplashTimer != nullptr) gSplashTimer->Event(UI_EVENT(ZEV_DEVICE_OFF));
}

void PictureScreen::AddCentredBelowPicture(UI_WINDOW_OBJECT* object) {
    Add(object);
    if (picture_ != nullptr) {
        *geometry_ + new UI_ATTACHMENT(object, picture_, ATCF_TOP | ATCF_OPPOSITE, 0);
    } else {
        *geometry_ + new UI_ATTACHMENT(object, nullptr, ATCF_TOP, 0);
    }
    *geometry_ + new UI_RELATIVE_CONSTRAINT(object, RLCF_HORIZONTAL_CENTER, 50);
}

EVENT_TYPE PictureScreen::Event(const UI_EVENT& event) {
    if (event.type == ZEV_CURRENT) {
        const EVENT_TYPE result = UIW_WINDOW::Event(event);
        if (gSplashTimer != nullptr) {
            gSplashTimer->Event(UI_EVENT(ZEV_DEVICE_ON));
            gSplashTimer->Restart();
        }
        return result;
    }
    return UIW_WINDOW::Event(event);
}
