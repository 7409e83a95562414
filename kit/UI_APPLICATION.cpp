#include "kit/UI_APPLICATION.h"

#include "kit/KitNative.h"
#include "kit/UI_DISPLAY.h"
#include "kit/UI_EVENT_MANAGER.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "kit/UI_WINDOW_OBJECT.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStyleFactory>
#include <clocale>

namespace {
UI_APPLICATION* gCurrentApplication = nullptr;
}

struct UI_APPLICATION::Impl {
    std::unique_ptr<QApplication> qt;
    std::unique_ptr<UI_DISPLAY> display;
    std::unique_ptr<UI_EVENT_MANAGER> eventManager;
    std::unique_ptr<UI_WINDOW_MANAGER> windowManager;
};

UI_APPLICATION::UI_APPLICATION(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    if (QApplication::instance() == nullptr) {
        impl_->qt = std::make_unique<QApplication>(argc, argv);
        // Qt adopts the user's locale; every number the system reads or writes
        // in its files uses the decimal point.
        std::setlocale(LC_NUMERIC, "C");
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
    }
    impl_->display = std::make_unique<UI_DISPLAY>();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        impl_->display->columns = screen->geometry().width();
        impl_->display->lines = screen->geometry().height();
    }
    impl_->eventManager = std::make_unique<UI_EVENT_MANAGER>();
    impl_->windowManager =
        std::make_unique<UI_WINDOW_MANAGER>(impl_->display.get(), impl_->eventManager.get());
    display = impl_->display.get();
    eventManager = impl_->eventManager.get();
    windowManager = impl_->windowManager.get();
    UI_WINDOW_OBJECT::display = display;
    UI_WINDOW_OBJECT::eventManager = eventManager;
    UI_WINDOW_OBJECT::windowManager = windowManager;
    gCurrentApplication = this;
}

UI_APPLICATION::~UI_APPLICATION() {
    impl_->windowManager.reset();
    kit::Internals::CollectGarbage(true);
    impl_->eventManager.reset();
    UI_WINDOW_OBJECT::windowManager = nullptr;
    UI_WINDOW_OBJECT::eventManager = nullptr;
    UI_WINDOW_OBJECT::display = nullptr;
    impl_->display.reset();
    if (gCurrentApplication == this) gCurrentApplication = nullptr;
}

EVENT_TYPE UI_APPLICATION::Control() {
    UI_EVENT event;
    EVENT_TYPE code = 0;
    do {
        if (eventManager->Get(event, Q_NO_WAIT) != 0) {
            if (windowManager->First() == nullptr) return ZEV_NO_WINDOW;
            eventManager->Wait();
            continue;
        }
        code = windowManager->Event(event);
    } while (code != ZEV_EXIT && code != ZEV_NO_WINDOW);
    return code;
}

UI_APPLICATION* UI_APPLICATION::Current() {
    return gCurrentApplication;
}
