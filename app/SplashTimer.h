#pragma once

#include "kit/UI_TIMER_DEVICE.h"

/// Interval of the splash timer in milliseconds.
inline constexpr int kSplashInterval = 1500;

/// The timer of the start screen and the closing window: built off, ticking every 1500 ms into the
/// queue while on.
class SplashTimer : public UI_TIMER_DEVICE {
  public:
    SplashTimer();
    ~SplashTimer() override;
    /// Restarts the clock so that the next tick comes one full interval later.
    void Restart();
};

/// The splash timer, owned by the event manager; null before `ApplicationMain` adds it.
extern SplashTimer* gSplashTimer;
