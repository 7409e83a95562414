#pragma once

#include "kit/UIW_WINDOW.h"

/// A coloured panel that a window puts behind its buttons or groups: one rectangle filled with
/// the fill colour and outlined in the outline colour (kit colour indexes 0 to 15).
class ColorPanel : public UIW_WINDOW {
  public:
    /// A panel at (left, top), width x height in mini-cells, with its colours and the outline
    /// width in pixels (0 draws a one-pixel outline).
    ColorPanel(int left, int top, int width, int height, int fillColour, int outlineColour,
               int borderWidth);

    /// Paints the panel over event.region; returns 1.
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;
    /// The panel on context over region (pixels, inclusive edges).
    void Paint(platform::DeviceContext& context, const UI_REGION& region) const;

    int borderWidth;    ///< outline width in pixels
    int fillColour;     ///< kit colour index of the inside
    int outlineColour;  ///< kit colour index of the outline
};
