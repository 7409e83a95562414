#include "widgets/BitmapWindow.h"

#include "platform/BitmapFile.h"
#include "platform/DeviceContext.h"

BitmapWindow::BitmapWindow(int left, int top, int width, int height, const std::string& path,
                           int flags)
    : UIW_WINDOW(left, top, width, height, flags | WOF_PIXEL | WOF_NON_FIELD_REGION, WOAF_NO_FLAGS),
      picture_(LoadBitmapFile(path)) {
    woStatus |= WOS_OWNERDRAW;
}

BitmapWindow::~BitmapWindow() = default;

std::unique_ptr<platform::BitmapPicture> BitmapWindow::LoadBitmapFile(const std::string& path) {
    return platform::LoadBitmapFile(path);
}

EVENT_TYPE BitmapWindow::DrawItem(const UI_EVENT& event, EVENT_TYPE /*ccode*/) {
    platform::DeviceContext* context = BeginDrawing();
    if (context == nullptr) return 1;
    if (picture_ != nullptr) {
        context->DrawPixels(event.region.left, event.region.top, picture_->width, picture_->height,
                            picture_->pixels.data());
    }
    EndDrawing();
    return 1;
}

EVENT_TYPE BitmapWindow::Event(const UI_EVENT& event) {
    if (event.type == ZEV_CREATE) {
        UIW_WINDOW::Event(event);
        UIW_WINDOW::Event(UI_EVENT(ZEV_RECREATE));
        return ZEV_CREATE;
    }
    return UIW_WINDOW::Event(event);
}
