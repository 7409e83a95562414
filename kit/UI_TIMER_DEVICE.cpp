#include "kit/UI_TIMER_DEVICE.h"

#include "kit/UI_EVENT_MANAGER.h"

UI_TIMER_DEVICE::UI_TIMER_DEVICE(EVENT_TYPE initialState, int intervalMilliseconds, int flags)
    : UI_DEVICE(E_TIMER_DEVICE, initialState),
      interval(intervalMilliseconds),
      timerFlags(flags),
      last_(std::chrono::steady_clock::now()) {}

EVENT_TYPE UI_TIMER_DEVICE::Event(const UI_EVENT& event) {
    if (event.type == ZEV_DEVICE_ON && state != ZEV_DEVICE_ON) {
        state = ZEV_DEVICE_ON;
        ResetClock();
    } else if (event.type == ZEV_DEVICE_OFF) {
        state = ZEV_DEVICE_OFF;
    }
    return state;
}

void UI_TIMER_DEVICE::ResetClock() {
    last_ = std::chrono::steady_clock::now();
}

void UI_TIMER_DEVICE::Poll(UI_EVENT_MANAGER& eventManager) {
    if (state != ZEV_DEVICE_ON || interval <= 0) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(interval)) return;
    // One tick per poll however late the poll is: a blocked loop does not release a burst of ticks.
    last_ = now;
    ++ticks_;
    if ((timerFlags & TMF_QUEUE_TICKS) != 0) eventManager.Put(UI_EVENT(ZEV_TIMER_TICK), Q_TAIL);
}

int UI_TIMER_DEVICE::MillisecondsToNextPoll() const {
    if (state != ZEV_DEVICE_ON || interval <= 0) return -1;
    auto due = last_ + std::chrono::milliseconds(interval);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    due - std::chrono::steady_clock::now())
                    .count();
    return left < 0 ? 0 : static_cast<int>(left);
}
