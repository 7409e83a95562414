#pragma once

#include <string>

#include "kit/UIW_WINDOW.h"

class ProgressBar;

/// A small top-level window with a message and a gauge, shown while a long operation runs on the
/// GUI thread; the caller adds it, calls SetValue as the work advances, then subtracts and
/// deletes it.
class ProgressWindow : public UIW_WINDOW {
  public:
    /// Builds the window with message above the gauge.
    explicit ProgressWindow(const std::string& message);

    /// Sets the gauge to percent (0 to 100) and paints the bar at once, without the event loop.
    void SetValue(double percent);
    /// The gauge.
    ProgressBar* Bar() const { return bar_; }

  private:
    ProgressBar* bar_ = nullptr;
};
