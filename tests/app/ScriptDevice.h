#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "kit/Kit.h"

namespace tavrix_test {

/// Plays a user at the real event loop: each time the queue runs dry it takes the next step.
class ScriptDevice : public UI_DEVICE {
  public:
    explicit ScriptDevice(std::vector<std::function<void()>> steps)
        : UI_DEVICE(E_TIMER_DEVICE + 1, ZEV_DEVICE_ON), steps_(std::move(steps)) {}
    void Poll(UI_EVENT_MANAGER& eventManager) override {
        // A loop that does not end when the script is done would hang the suite; end it after a
        // while.
        if (next_ >= steps_.size() &&
            std::chrono::steady_clock::now() - start_ > std::chrono::seconds(20)) {
            eventManager.Put(UI_EVENT(ZEV_EXIT), Q_TAIL);
            return;
        }
        if (eventManager.Count() > 0 || next_ >= steps_.size()) return;
        steps_[next_++]();
    }
    int MillisecondsToNextPoll() const override { return 10; }
    std::size_t StepsTaken() const { return next_; }

  private:
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tavrix_test
