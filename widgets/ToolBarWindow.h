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

/// What a pane's copy to the clipboard or its print gave.
enum class PaneOutcome {
    kDone,
    kCancelled,       ///< the user chose no printer or cancelled: nothing to say
    kNoMemory,        ///< the text could not be held or the clipboard refused it
    kTooLarge,        ///< the text passes the clipboard's limit
    kTooManyColumns,  ///< a table too wide for the printer's page
    kFailed,          ///< printing failed
};

/// An MDI child with a light grey tool bar along its top that holds a row of buttons, left to
/// right, over the panes the derived window adds and attaches below it: the text and data
/// windows. Its Save, Print and Clip Board buttons act on the derived window's pane, reporting a
/// failure in the words both windows share; its Help button (CMD_WINDOW_HELP) shows the window's
/// help context.
class ToolBarWindow : public UIW_WINDOW {
  public:
    /// Object flags of the panes under the tool bar.
    static constexpr int kPaneFlags = WOF_AUTO_CLEAR | WOF_BORDER;

    /// The default width in cells: 75 on a display 640 pixels wide, else 90.
    static int DefaultWidth();
    /// The default height in cells: 12 on a display 480 pixels high, else 20.
    static int DefaultHeight();

    /// Save (CMD_SAVE_DATA), Print, Clip Board and CMD_WINDOW_HELP; everything else goes to the
    /// kit's window handler.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The save dialog, then the pane's export in the format chosen; a failure is reported.
    virtual void SaveAs() = 0;

  protected:
    /// Builds the frame (border, maximise, minimise and system buttons, title, minimised icon),
    /// the geometry manager, the tool bar and its buttons.
    ToolBarWindow(const ToolBarWindowFrame& frame, std::initializer_list<ToolBarButton> buttons);

    /// The geometry manager that places the tool bar and its buttons; the derived window
    /// attaches its panes through it.
    UI_GEOMETRY_MANAGER& Geometry() { return *geometry_; }
    /// The tool bar, which the panes are attached below.
    UI_WINDOW_OBJECT* ToolBar() const;
    /// Copies the pane's text to the clipboard.
    virtual PaneOutcome CopyPane() = 0;
    /// Prints the pane after the print dialog.
    virtual PaneOutcome PrintPane() = 0;

  private:
    int helpContext_;
    UI_GEOMETRY_MANAGER* geometry_ = nullptr;
    ColorPanel* toolBar_ = nullptr;
};
