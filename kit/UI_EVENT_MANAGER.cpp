#include "kit/UI_EVENT_MANAGER.h"

#include "kit/KitNative.h"
#include "kit/UI_DEVICE.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kLongestWaitMilliseconds = 200;
}

UI_EVENT_MANAGER::UI_EVENT_MANAGER() : pointerState_(ZEV_POINTER_NORMAL) {}

UI_EVENT_MANAGER::~UI_EVENT_MANAGER() {
    if (pointerState_ == ZEV_POINTER_WAIT && QApplication::instance() != nullptr)
        QApplication::restoreOverrideCursor();
}

void UI_EVENT_MANAGER::Put(const UI_EVENT& event, UI_QUEUE_PLACE place) {
    if (place == Q_HEAD)
        queue_.push_front(event);
    else
        queue_.push_back(event);
}

void UI_EVENT_MANAGER::Pump() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    for (auto& device : devices_) device->Poll(*this);
}

int UI_EVENT_MANAGER::Get(UI_EVENT& event, UI_GET_MODE mode) {
    kit::Internals::CollectGarbage();
    for (;;) {
        Pump();
        if (!queue_.empty()) {
            event = queue_.front();
            queue_.pop_front();
            return 0;
        }
        if (mode == Q_NO_WAIT) return -1;
        Wait(kLongestWaitMilliseconds);
    }
}

void UI_EVENT_MANAGER::Wait(int maxMilliseconds) {
    int wait = maxMilliseconds;
    for (auto& device : devices_) {
        int next = device->MillisecondsToNextPoll();
        if (next >= 0) wait = std::min(wait, next);
    }
    if (QCoreApplication::instance() == nullptr) return;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(std::max(1, wait));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void UI_EVENT_MANAGER::Add(UI_DEVICE* device) {
    if (device == nullptr) return;
    for (auto& d : devices_) {
        if (d.get() == device) return;
    }
    devices_.emplace_back(device);
}

void UI_EVENT_MANAGER::Subtract(UI_DEVICE* device) {
    for (auto it = devices_.begin(); it != devices_.end(); ++it) {
        if (it->get() == device) {
            it->release();
            devices_.erase(it);
            return;
        }
    }
}

void UI_EVENT_MANAGER::DeviceState(int deviceType, EVENT_TYPE state) {
    if (deviceType == E_POINTER_DEVICE) {
        if (state == pointerState_) return;
        if (QApplication::instance() != nullptr) {
            if (pointerState_ == ZEV_POINTER_WAIT) QApplication::restoreOverrideCursor();
            if (state == ZEV_POINTER_WAIT) QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        pointerState_ = state;
        return;
    }
    for (auto& device : devices_) {
        if (device->type == deviceType) device->Event(UI_EVENT(state));
    }
}

EVENT_TYPE UI_EVENT_MANAGER::DeviceState(int deviceType) const {
    if (deviceType == E_POINTER_DEVICE) return pointerState_;
    for (const auto& device : devices_) {
        if (device->type == deviceType) return device->state;
    }
    return 0;
}
