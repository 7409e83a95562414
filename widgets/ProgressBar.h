#pragma once

#include "kit/UIW_WINDOW.h"

/// The gauge of a progress window: a bar filled to a percent over a 0 to 100 scale, drawn by
/// the window itself.
class ProgressBar : public UIW_WINDOW {
  public:
    /// A gauge at (left, top), width x height in cells; percent starts at 1.
    ProgressBar(int left, int top, int width, int height, int woFlags);

    /// Paints scale texts "0" and "100", the bar and the base line with its three ticks over
    /// event.region; returns 1.
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;
    /// Paints the bar alone, at once.
    void Redraw();
    /// The whole gauge on context over region (pixels, inclusive edges), black on white.
    void Paint(platform::DeviceContext& context, const UI_REGION& region) const;
    /// The filled bar alone, white on blue, over the top of region.
    void PaintBar(platform::DeviceContext& context, const UI_REGION& region) const;

    /// Filled part, 0 to 100.
    double percent = 1.0;
};
