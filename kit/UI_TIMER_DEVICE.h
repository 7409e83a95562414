#pragma once

#include "kit/UI_DEVICE.h"

#include <chrono>

/// Timer flag: each tick is put at the tail of the queue as ZEV_TIMER_TICK.
constexpr int TMF_QUEUE_TICKS = 1;

/// The kit's timer: while on it ticks every interval; ticks are queued as event 70 with
/// TMF_QUEUE_TICKS.
class UI_TIMER_DEVICE : public UI_DEVICE {
  public:
    /// A timer in a state (ZEV_DEVICE_OFF or ZEV_DEVICE_ON) with an interval in milliseconds and
    /// flags.
    UI_TIMER_DEVICE(EVENT_TYPE initialState = ZEV_DEVICE_OFF, int intervalMilliseconds = 1000,
                    int timerFlags = TMF_QUEUE_TICKS);
    /// ZEV_DEVICE_ON starts the clock (first tick one interval later), ZEV_DEVICE_OFF stops it;
    /// answers the state.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Queues the due tick.
    void Poll(UI_EVENT_MANAGER& eventManager) override;
    int MillisecondsToNextPoll() const override;
    /// Restarts the clock: the next tick comes one full interval from now.
    void ResetClock();
    /// Ticks so far.
    long TickCount() const { return ticks_; }

    /// Interval in milliseconds.
    int interval;
    /// Timer flags (TMF_*).
    int timerFlags;

  private:
    std::chrono::steady_clock::time_point last_;
    long ticks_ = 0;
};
