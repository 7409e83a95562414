#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_WINDOW.h"

class ScrollBarControl;

/// Character-cell measures of a pane in the screen's fixed-pitch font.
struct PaneMeasures {
    int lineHeight = 1;
    int charWidth = 1;
    int lines = 0;    ///< text lines that fit
    int columns = 0;  ///< characters that fit
    int textWidth = 0;
    int textHeight = 0;
};

/// The fixed font's cell on pane, and how many lines and characters fit in width x height
/// pixels (one of each kept free for a part row or column).
PaneMeasures MeasureText(UI_WINDOW_OBJECT* pane, int width, int height);

/// Draws m.lines rows of text on pane, black on white in the fixed font, row(i) giving row i
/// from character firstColumn, cut or padded with blanks to columns, the first at text line
/// firstLine. The pane is filled white first, except for a one-line scroll (ccode), which
/// repaints every row whole.
void DrawTextRows(UI_WINDOW_OBJECT* pane, EVENT_TYPE ccode, const PaneMeasures& m, int firstLine,
                  std::size_t firstColumn, int columns, const std::function<std::string(int)>& row);

/// An owner-drawn pane of text rows under scroll bars of its own: a vertical bar that counts
/// from the bottom, a horizontal bar and the corner between them (`ScrollBarControl`). A
/// resize sets what the bars show and how far they go: at most until the last line stands at
/// the bottom and the end of the longest line at the right. A scroll command of the bars redraws
/// the pane at once. The text and record panes of the output windows.
class ScrolledTextPane : public UIW_WINDOW {
  public:
    /// A pane at (left, top) of width x height cells; the derived pane adds the bars.
    ScrolledTextPane(int left, int top, int width, int height, int woFlags,
                     int woAdvancedFlags = WOAF_NO_FLAGS, int helpContext = 0);

    /// ZEV_RESIZE sets what the bars show; a scroll command redraws, then `Scrolled`.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The first row shown (vertical maximum - vertical current).
    int FirstVisibleRow() const;
    /// Characters hidden at the left.
    int FirstVisibleColumn() const;
    /// Width and height in pixels of the text area (the pane less its bars).
    void TextArea(int& width, int& height) const;
    /// Measures of this pane's text area.
    PaneMeasures Measure();

  protected:
    /// Adds the corner, the vertical and the horizontal bar, in that order, with their states
    /// (the corner takes the vertical state).
    void AddScrollBars(const UI_SCROLL_INFORMATION& horizontal,
                       const UI_SCROLL_INFORMATION& vertical);
    /// Called after a scroll command has redrawn the pane (panes that follow it redraw too).
    virtual void Scrolled(const UI_EVENT& event);

  private:
    ScrollBarControl* vertical_ = nullptr;
    ScrollBarControl* horizontal_ = nullptr;
    ScrollBarControl* corner_ = nullptr;
    /// The horizontal bar's maximum as the derived pane gave it: the longest line's length.
    int lineLength_ = 0;
};
