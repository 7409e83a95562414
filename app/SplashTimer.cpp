#include "app/SplashTimer.h"

SplashTimer* gSplashTimer = nullptr;

SplashTimer::SplashTimer() : UI_TIMER_DEVICE(ZEV_DEVICE_OFF, kSplashInterval, TMF_QUEUE_TICKS) {}

SplashTimer::~SplashTimer() {
    if (gSplashTimer == this) gSplashTimer = nullptr;
}

void SplashTimer::Restart() {
    ResetClock();
}
