#pragma once

#include <initializer_list>
#include <string>

#include "kit/UIW_WINDOW.h"

class ColorPanel;
class UI_GEOMETRY_MANAGER;

/// One button of a tool-bar window: its text, its width in cells, the command it sends and its
/// gap in cells to the button before it.
struct ToolBarButton {
    const char* text;
    int width;
    EVENT_TYPE command;
    int gap = 0;
};

/// Where a tool-bar window opens and what it shows in its frame.
struct ToolBarWindowFrame {
    int column = 0;
    int row = 0;
    int width = 0;  ///< in cells
    int height = 0;
    std::string title;
    int titleFlags = 0;
    const char* minimizedIcon = "";
    int helpContext = 0;
};

/// An MDI child with a light grey tool bar along its top that holds a row of buttons, left to
/// right, over the panes the derived window adds and attaches below it: the text and data
/// windows. Its Help button (CMD_WINDOW_HELP) shows the window's help context.
class ToolBarWindow : public UIW_WINDOW {
  public:
    /// Object flags of the panes under the tool bar.
    static constexpr int kPaneFlags = WOF_AUTO_CLEAR | WOF_BORDER;

    /// The default width in cells: 75 on a display 640 pixels wide, else 90.
    static int DefaultWidth();
    /// The default height in cells: 12 on a display 480 pixels high, else 20.
    static int DefaultHeight();

    /// CMD_WINDOW_HELP; everything else goes to the kit's window handler.
    EVENT_TYPE Event(const UI_EVENT& event) override;

  protected:
    /// Builds the frame (border, maximise, minimise and system buttons, title, minimised icon),
    /// the geometry manager, the tool bar and its buttons.
    ToolBarWindow(const ToolBarWindowFrame& frame, std::initializer_list<ToolBarButton> buttons);

    /// The geometry manager that places the tool bar and its buttons; the derived window
    /// attaches its panes through it.
    UI_GEOMETRY_MANAGER& Geometry() { return *geometry_; }
    /// The tool bar, which the panes are attached below.
    UI_WINDOW_OBJECT* ToolBar() const;

  private:
    int helpContext_;
    UI_GEOMETRY_MANAGER* geometry_ = nullptr;
    ColorPanel* toolBar_ = nullptr;
};
